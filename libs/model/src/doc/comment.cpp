#include <nlohmann/json.hpp>

#include "orlith_core/json/value.h"
#include "orlith_model/features/comment.h"

namespace orlith_core::json {

using orlith_model::features::Comment;
using orlith_model::features::Hyperlink;

template <>
struct Record<Comment> {
    static constexpr std::string_view name = "Comment";
    static constexpr FieldOps fields[] = {
        field<&Comment::author>("author"),
        field<&Comment::text>("text"),
        field<&Comment::replies>("replies"),
        field<&Comment::threaded>("threaded"),
        field<&Comment::resolved>("resolved"),
        field<&Comment::visible>("visible"),
        field<&Comment::dates>("dates", Missing::Default, Emit::OmitIfEmpty),
    };
};

template <>
struct Record<Hyperlink> {
    static constexpr std::string_view name = "Hyperlink";
    static constexpr FieldOps fields[] = {
        field<&Hyperlink::target>("target"),
        field<&Hyperlink::tooltip>("tooltip", Missing::Absent),
        field<&Hyperlink::external>("external", Missing::Default),
    };
};

void Codec<Comment>::write(Sink& sink, const Comment& comment) {
    write_record(sink, Record<Comment>::fields, &comment);
}

void Codec<Comment>::read(Source& source, Comment& comment) {
    read_record(source, RecordName{"struct ", {}, Record<Comment>::name}, Record<Comment>::fields, &comment);
}

void Codec<Hyperlink>::write(Sink& sink, const Hyperlink& link) {
    write_record(sink, Record<Hyperlink>::fields, &link);
}

void Codec<Hyperlink>::read(Source& source, Hyperlink& link) {
    read_record(source, RecordName{"struct ", {}, Record<Hyperlink>::name}, Record<Hyperlink>::fields, &link);
}

}  // namespace orlith_core::json

namespace orlith_model::features {

nlohmann::json Comment::serialize() const {
    nlohmann::json out;
    orlith_core::json::to_value(*this, out);
    return out;
}

nlohmann::json Hyperlink::serialize() const {
    nlohmann::json out;
    orlith_core::json::to_value(*this, out);
    return out;
}

}  // namespace orlith_model::features
