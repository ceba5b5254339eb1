#include "startup/own_environment.h"

#include <cstdlib>
#include <cstring>

#include "startup/identity.h"

namespace orlith {

OwnEnvironment OwnEnvironment::take() {
    OwnEnvironment taken;
    if (const char* token = std::getenv(CONTROL_TOKEN_VARIABLE)) {
        taken.token_ = token;
        ::unsetenv(CONTROL_TOKEN_VARIABLE);
    }
    return taken;
}

const char* OwnEnvironment::get(const char* name) const {
    if (std::strcmp(name, CONTROL_TOKEN_VARIABLE) == 0) return token_ ? token_->c_str() : nullptr;
    return std::getenv(name);
}

}  // namespace orlith
