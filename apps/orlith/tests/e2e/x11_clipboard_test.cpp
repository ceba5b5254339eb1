// The system clipboard against another X client: xclip reads what we put there
// and puts what we read.
#include <gtest/gtest.h>
// After gtest, whose names X11's macros (None) would replace.
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "display.h"
#include "services/clipboard_formats.h"
#include "services/desktop.h"
#include "services/spawn.h"
#include "services/x11_clipboard.h"

namespace services = orlith::services;

namespace {

class X11ClipboardTest : public testing::Test {
protected:
    void SetUp() override {
        ORLITH_E2E_NEEDS_DISPLAY();
        ORLITH_E2E_NEEDS(services::on_path("xclip"), "xclip is not installed (scripts/setup)");
        folder_ = std::filesystem::temp_directory_path() / ("orlith_clip_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        // TearDown runs even when SetUp left early, and folder_ is then still empty.
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

    // What xclip reads from the clipboard as `target`.
    static std::optional<std::string> xclip_out(const std::string& target) {
        return services::output_of("xclip", {"-selection", "clipboard", "-o", "-t", target});
    }
    // xclip owns the clipboard with `bytes` as `target`; it serves from the background.
    void xclip_in(const std::string& target, const std::string& bytes) {
        const auto file = folder_ / "in";
        // A file carries zero bytes and megabytes, which a program argument cannot. The stream is
        // a temporary, closed at the end of this statement, so the bytes are written out before
        // xclip starts.
        std::ofstream(file, std::ios::binary) << bytes;
        auto started = services::start_program("xclip", {"-selection", "clipboard", "-t", target, "-i", file.string()});
        ASSERT_TRUE(started);
        // Only the foreground xclip has ended here; its exit code does not show that the child
        // already owns the clipboard, so the tests read through read_when.
        EXPECT_EQ(services::wait_for_exit(started.value()), 0);
    }

    std::filesystem::path folder_;
};

// xclip takes the clipboard from its background child: the read that follows
// may come before the X server has seen it.
std::optional<std::string> read_when(const std::function<std::optional<std::string>()>& read,
                                     const std::optional<std::string>& expected) {
    auto got = read();
    // At most 101 reads with 2 s of sleep between them, plus the time the reads themselves take.
    // The last value is returned even when it is wrong, so the caller's check prints what did
    // arrive.
    for (int i = 0; i < 100 && got != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        got = read();
    }
    return got;
}

}  // namespace

TEST_F(X11ClipboardTest, OtherProgramsReadTheWrappedHtmlAndTheText) {
    auto cell = std::make_shared<services::ClipboardCell>();
    const auto desktop = services::desktop({}, cell);
    const std::string table = "<table><tr><td>1</td><td>\u00e9</td></tr></table>";
    ASSERT_TRUE(desktop.set_clipboard(table, "1\t\u00e9\n"));
    const auto targets = xclip_out("TARGETS");
    ASSERT_TRUE(targets);
    // Compared whole, so the order counts too: the HTML is offered ahead of the text forms.
    EXPECT_EQ(*targets, "TARGETS\ntext/html\nUTF8_STRING\nSTRING\nTEXT\n");
    EXPECT_EQ(xclip_out("text/html"), services::clipboard_document(table));
    EXPECT_EQ(xclip_out("UTF8_STRING"), "1\t\u00e9\n");
    // STRING is Latin-1 by X convention: é is the single byte E9 here, but the two bytes C3 A9
    // under UTF8_STRING and TEXT.
    EXPECT_EQ(xclip_out("STRING"), "1\t\xe9\n");
    EXPECT_EQ(xclip_out("TEXT"), "1\t\u00e9\n");
    // While it owns the clipboard, its own data answers.
    EXPECT_EQ(desktop.clipboard_html(), services::clipboard_document(table));
    EXPECT_EQ(desktop.clipboard_text(), "1\t\u00e9\n");
}

TEST_F(X11ClipboardTest, ReadsWhatAnotherProgramCopied) {
    auto cell = std::make_shared<services::ClipboardCell>();
    const auto desktop = services::desktop({}, cell);
    // Owning the clipboard first makes the reads below prove that the loss of ownership is
    // noticed, and that "ours" is no longer the answer.
    ASSERT_TRUE(desktop.set_clipboard("<b>ours</b>", "ours"));

    xclip_in("text/html", "<table><tr><td>x</td></tr></table>");
    EXPECT_EQ(read_when(desktop.clipboard_html, "<table><tr><td>x</td></tr></table>"),
              "<table><tr><td>x</td></tr></table>");
    xclip_in("UTF8_STRING", "x\ty");
    EXPECT_EQ(read_when(desktop.clipboard_text, "x\ty"), "x\ty");
    // xclip answers every request with its one target's type: Latin-1 here.
    xclip_in("STRING", "caf\xe9");
    EXPECT_EQ(read_when(desktop.clipboard_text, "caf\u00e9"), "caf\u00e9");
    // UTF-16 little-endian HTML: the mark FF FE and eight characters of two bytes make 18. The
    // length is given because the first zero byte would otherwise end the string.
    xclip_in("text/html", std::string("\xff\xfe<\0b\0>\0\xe9\0<\0/\0b\0>\0", 18));
    EXPECT_EQ(read_when(desktop.clipboard_html, "<b>\u00e9</b>"), "<b>\u00e9</b>");
}

TEST_F(X11ClipboardTest, LargeDataGoesInStepsBothWays) {
    auto opened = services::X11Clipboard::open();
    ASSERT_TRUE(opened) << opened.error();
    auto& clipboard = *opened.value();
    std::string big(5'000'000, 'a');
    // Every 997th byte becomes a digit (0 at 0, 7 at 997, 4 at 1994), so a misplaced piece does
    // not vanish in a run of equal letters.
    for (std::size_t i = 0; i < big.size(); i += 997) big[i] = char('0' + i % 10);

    ASSERT_TRUE(clipboard.set(std::nullopt, big));
    const auto read_by_xclip = xclip_out("UTF8_STRING");
    ASSERT_TRUE(read_by_xclip);
    // Compared inside EXPECT_TRUE so that a failure prints the size, not five megabytes of text.
    EXPECT_TRUE(*read_by_xclip == big) << read_by_xclip->size();

    // Reversed, the data differs from what was set above, so an answer from our own old copy
    // cannot pass.
    std::reverse(big.begin(), big.end());
    xclip_in("UTF8_STRING", big);
    const auto read_here = read_when([&] { return clipboard.text(); }, big);
    ASSERT_TRUE(read_here);
    EXPECT_TRUE(*read_here == big) << read_here->size();
}

TEST_F(X11ClipboardTest, AnOwnerThatNeverAnswersGivesNothingAfterASecond) {
    Display* silent = XOpenDisplay(nullptr);
    ASSERT_NE(silent, nullptr);
    const Window window = XCreateSimpleWindow(silent, DefaultRootWindow(silent), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(silent, XInternAtom(silent, "CLIPBOARD", False), window, CurrentTime);
    // After XSync the server knows the new owner, so the request below goes to this window.
    // Nothing reads this connection's events, so it stays unanswered.
    XSync(silent, False);

    auto opened = services::X11Clipboard::open();
    ASSERT_TRUE(opened) << opened.error();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(opened.value()->text(), std::nullopt);
    const auto waited = std::chrono::steady_clock::now() - start;
    // One wait lasts about a second, with 100 ms of slack below; a second wait for another text
    // form would bring it to about 2 s, over the upper limit.
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, std::chrono::milliseconds(1900)) << "asked once, not for each text form";
    XCloseDisplay(silent);
}

// A clipboard manager in miniature: owns CLIPBOARD_MANAGER and, asked to save,
// reads the clipboard's text from its owner before it answers.
TEST_F(X11ClipboardTest, AtExitAClipboardManagerGetsTheCopy) {
    Display* manager = XOpenDisplay(nullptr);
    ASSERT_NE(manager, nullptr);
    const Window window = XCreateSimpleWindow(manager, DefaultRootWindow(manager), 0, 0, 1, 1, 0, 0, 0);
    const Atom manager_atom = XInternAtom(manager, "CLIPBOARD_MANAGER", False);
    const Atom save_targets = XInternAtom(manager, "SAVE_TARGETS", False);
    const Atom clipboard_atom = XInternAtom(manager, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(manager, "UTF8_STRING", False);
    const Atom saved_property = XInternAtom(manager, "SAVED", False);
    XSetSelectionOwner(manager, manager_atom, window, CurrentTime);
    // The manager's ownership must stand before hand_over looks for one.
    XSync(manager, False);
    std::string saved;
    // Until the join only this thread uses the manager connection and writes saved, so neither
    // needs a lock.
    std::thread serving([&] {
        // Drops events of other types and gives up after about 3 s, so the join cannot hang on an
        // event that never comes. XPending is asked first because XNextEvent would block.
        const auto next_event = [&](int type) {
            XEvent event;
            for (int i = 0; i < 300; ++i) {
                while (XPending(manager) > 0) {
                    XNextEvent(manager, &event);
                    if (event.type == type) return std::optional(event);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            return std::optional<XEvent>();
        };
        const auto request = next_event(SelectionRequest);
        if (!request || request->xselectionrequest.target != save_targets) return;
        // The save request is still open at this point: the clipboard's owner has to serve its
        // text while its own request waits for an answer.
        XConvertSelection(manager, clipboard_atom, utf8, saved_property, window, CurrentTime);
        XFlush(manager);
        if (const auto notify = next_event(SelectionNotify); notify && notify->xselection.property != None) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            // The length counts 32-bit units, so 1 << 20 allows 4 MiB. For 8-bit text, items is
            // the number of bytes.
            XGetWindowProperty(manager, window, saved_property, 0, 1 << 20, True, AnyPropertyType, &type, &format,
                               &items, &after, &data);
            if (data != nullptr) saved.assign(reinterpret_cast<const char*>(data), items);
            XFree(data);
        }
        // Sent even when no text came, so the requestor is not left waiting. It repeats the
        // request's selection, target and time; a property other than None reports success.
        XSelectionEvent done{};
        done.type = SelectionNotify;
        done.requestor = request->xselectionrequest.requestor;
        done.selection = manager_atom;
        done.target = save_targets;
        done.property = save_targets;
        done.time = request->xselectionrequest.time;
        XSendEvent(manager, done.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&done));
        XFlush(manager);
    });

    auto opened = services::X11Clipboard::open();
    ASSERT_TRUE(opened) << opened.error();
    ASSERT_TRUE(opened.value()->set(std::nullopt, "kept after exit"));
    opened.value()->hand_over();
    // The join comes before saved is read and before the connection the thread uses is closed.
    serving.join();
    EXPECT_EQ(saved, "kept after exit");
    XCloseDisplay(manager);
}

// Without the fixture, this also runs where there is no display or xclip. The error must quote the
// name passed in.
TEST(X11ClipboardWithoutDisplay, OpeningFailsWithTheDisplaysName) {
    auto opened = services::X11Clipboard::open(":97531");
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), "cannot open the X display \":97531\"");
}
