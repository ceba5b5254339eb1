#include <utility>
#include <variant>

#include "begin_edit_text.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/controller/notices.h"

namespace orlith_ui {

void SheetApp::after_engine() {
    auto requests = std::exchange(session.requests, {});
    for (auto& request : requests) {
        std::visit(
            [&](auto& r) {
                using R = std::decay_t<decltype(r)>;
                if constexpr (std::is_same_v<R, orlith_engine::UiRequest::ShowMessage>) {
                    message = Message{"Plenara Zarara", std::move(r.text)};
                } else if constexpr (std::is_same_v<R, orlith_engine::UiRequest::ShowNotice>) {
                    notice = controller::stopped_calculation_notice(r.cells_left);
                } else if constexpr (std::is_same_v<R, orlith_engine::UiRequest::OpenDialog>) {
                    open_dialog(r.kind, r.params);
                } else if constexpr (std::is_same_v<R, orlith_engine::UiRequest::OpenLink>) {
                    if (services.open_link) services.open_link(r.target);
                } else {
                    const auto* doc = session.active_doc();
                    if (r.text && doc != nullptr) r.text = controller::begin_edit_text(*r.text, *doc, state.language);
                    begin_edit(std::move(r.text), false);
                }
            },
            request);
    }
}

}  // namespace orlith_ui
