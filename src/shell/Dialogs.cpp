// The dialog door and its silent default.
#include "shell/Dialogs.h"

TDialogs::~TDialogs() = default;

namespace {

// Used before any window exists and by tools without a display: asks nobody.
class SilentDialogs final : public TDialogs {
public:
    TMsgButton MessageBox(TMsgIcon, const QString&, unsigned buttons, int) override {
        const unsigned first = buttons & (~buttons + 1u);
        return static_cast<TMsgButton>(first != 0 ? first : mbOK);
    }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> OpenFileName(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> SaveFileName(const QString&, const QString&) override { return std::nullopt; }
    void OpenUrl(const QString&) override {}
};

SilentDialogs gSilent;
TDialogs* gCurrent = nullptr;

} // namespace

TDialogs& Dialogs() { return gCurrent != nullptr ? *gCurrent : gSilent; }

void SetDialogs(TDialogs* d) { gCurrent = d; }
