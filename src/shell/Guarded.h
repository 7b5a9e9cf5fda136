// guarded(): the wrapper every Qt entry point runs its work in, so no exception unwinds through Qt.
#pragma once

#include "shell/ExceptionHandler.h"

#include <utility>

class QObject;

// Runs f and hands any exception it throws to the installed exception handler, naming source as
// where it came from. Qt's event dispatch is not written for exceptions passing through it, so
// slots, event handlers, timers and lambdas connected to signals wrap their work in this.
template <class F> void guarded(const QObject* source, F&& f) noexcept {
    try {
        std::forward<F>(f)();
    } catch (...) {
        reportCurrentException(ErrorSource(source));
    }
}
