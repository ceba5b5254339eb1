/*
 * Reads and writes an object key as a JSON record of two entries, kind and id, from one shared
 * field table.
 */
#include "orlith_model/doc/stacking.h"

namespace orlith_core::json {

using orlith_model::features::ObjectKey;

template <>
struct Record<ObjectKey> {
    static constexpr std::string_view name = "ObjectKey";
    // Neither entry sets a policy, so both use the defaults of field().
    static constexpr FieldOps fields[] = {
        field<&ObjectKey::kind>("kind"),
        field<&ObjectKey::id>("id"),
    };
};

void Codec<ObjectKey>::write(Sink& sink, const ObjectKey& key) { write_record(sink, Record<ObjectKey>::fields, &key); }

void Codec<ObjectKey>::read(Source& source, ObjectKey& key) {
    read_record(source, RecordName{"struct ", {}, Record<ObjectKey>::name}, Record<ObjectKey>::fields, &key);
}

}  // namespace orlith_core::json
