/*
 * Builds the text of one log line, with the time in UTC to the millisecond. It works only on its
 * arguments and local buffers, and gmtime_r fills a caller's struct, so several threads can format
 * at the same time.
 */
#include "logging/line.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

namespace orlith::logging {
namespace {

// Digits are gathered lowest first and copied out in reverse: 7 with three digits is held as "700"
// and comes out as "007". A longer value is kept whole; a negative one is not supported.
void append_padded(std::string& out, long value, int digits) {
    char text[24];
    int n = 0;
    for (; n < digits || value > 0; ++n, value /= 10) text[n] = static_cast<char>('0' + value % 10);
    while (n > 0) out += text[--n];
}

std::string timestamp(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    // 1234 ms splits into second 1 and fraction .234. Clamping at zero keeps that remainder from
    // going negative.
    const std::int64_t ms = std::max<std::int64_t>(0, duration_cast<milliseconds>(time.time_since_epoch()).count());
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::string text;
    append_padded(text, utc.tm_year + 1900L, 4);
    text += '-';
    append_padded(text, utc.tm_mon + 1L, 2);
    text += '-';
    append_padded(text, utc.tm_mday, 2);
    text += 'T';
    append_padded(text, utc.tm_hour, 2);
    text += ':';
    append_padded(text, utc.tm_min, 2);
    text += ':';
    append_padded(text, utc.tm_sec, 2);
    text += '.';
    append_padded(text, static_cast<long>(ms % 1000), 3);
    text += 'Z';
    return text;
}

}  // namespace

std::string format_line(std::chrono::system_clock::time_point time, orlith_core::log::Level level,
                        std::string_view thread, std::string_view target, std::string_view message) {
    if (message.ends_with("\r\n"))
        message.remove_suffix(2);
    else if (message.ends_with('\n'))
        message.remove_suffix(1);
    const std::string_view name = orlith_core::log::level_name(level);
    std::string line = timestamp(time);
    line.reserve(line.size() + 12 + thread.size() + target.size() + message.size());
    line += ' ';
    line += name;
    // Pads to five columns, so "INFO" gets one space; the test keeps the unsigned subtraction from
    // wrapping on longer names.
    line.append(name.size() < 5 ? 5 - name.size() : 0, ' ');
    line += " [";
    line += thread;
    line += "] ";
    line += target;
    line += ": ";
    line += message;
    line += '\n';
    return line;
}

}  // namespace orlith::logging
