// The dialog door and its silent default.
#include "shell/Dialogs.h"

Dialogs::~Dialogs() = default;

namespace {

// Used before any window exists and by tools without a display: asks nobody.
class SilentDialogs final : public Dialogs {
  public:
    MessageButton messageBox(MessageIcon, const QString&, unsigned buttons, int) override {
        const unsigned first = buttons & (~buttons + 1u);
        return static_cast<MessageButton>(first != 0 ? first : OkButton);
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> openFileName(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> saveFileName(const QString&, const QString&) override { return std::nullopt; }
    void openUrl(const QString&) override {}
};

SilentDialogs gSilent;
Dialogs* gCurrent = nullptr;

} // namespace

Dialogs& activeDialogs() {
    return gCurrent != nullptr ? *gCurrent : gSilent;
}

void installDialogs(Dialogs* d) {
    gCurrent = d;
}
