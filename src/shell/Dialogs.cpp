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

QString boxText(const QString& text) {
    if (text.size() <= kMaxBoxTextLength) return text;
    qsizetype keep = kMaxBoxTextLength - 1;
    // A character outside the basic plane takes two code units; both go, or neither.
    if (text.at(keep - 1).isHighSurrogate()) --keep;
    return text.left(keep) + QChar(0x2026);
}

Dialogs& activeDialogs() {
    return gCurrent != nullptr ? *gCurrent : gSilent;
}

void installDialogs(Dialogs* d) {
    gCurrent = d;
}
