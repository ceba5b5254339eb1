#include "orlith_model/doc/comment.h"

#include "doc/value_form.h"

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
        field<&Hyperlink::display>("display", Missing::Default, Emit::OmitIfAbsent),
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

namespace orlith_model::doc {

orlith_core::Result<nlohmann::json> serialize(const features::Comment& comment) { return value_form(comment); }

orlith_core::Result<nlohmann::json> serialize(const features::Hyperlink& link) { return value_form(link); }

}  // namespace orlith_model::doc
