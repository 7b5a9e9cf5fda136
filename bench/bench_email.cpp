// One keystroke into the e-mail edit at the end of a 32,000-character text: the address check alone,
// and the whole keystroke through the edit with its validator.
#include "ui/EmailAddressValidator.h"
#include "ui/RibbonEdits.h"

#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// An address of 32,000 characters whose domain is dotted words, so every character is looked at.
QString longAddress() {
    return QString(16000, u'a') + QStringLiteral("@") + QStringLiteral("bc.").repeated(5333);
}

// The check the edit runs on every keystroke, on the text after the keystroke.
void BM_CheckLongAddress(benchmark::State& state) {
    const QString text = longAddress() + QStringLiteral("d");
    for (auto _ : state)
        benchmark::DoNotOptimize(EmailAddressValidator::check(text));
}
BENCHMARK(BM_CheckLongAddress)->Unit(benchmark::kMicrosecond);

// A letter typed at the end of the long text and taken back with Backspace, so every round starts
// from the same 32,000 characters; a round is two keystrokes.
void BM_KeystrokeIntoLongAddress(benchmark::State& state) {
    RibbonMaskEdit edit(QStringLiteral("cxEmail"), new EmailAddressValidator);
    edit.setText(longAddress());
    edit.end(false);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    for (auto _ : state) {
        QCoreApplication::sendEvent(&edit, &letter);
        QCoreApplication::sendEvent(&edit, &backspace);
    }
    if (edit.text().size() != 32000) state.SkipWithError("a keystroke was refused");
}
BENCHMARK(BM_KeystrokeIntoLongAddress)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
