// HintSearch: one search for a hint at a time, on a worker thread, that can be stopped at any moment.
#include "solver/HintSearch.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

HintSearch::HintSearch(QObject* parent) : QObject(parent) {}

HintSearch::~HintSearch() {
    // The thread may outlive this object for a moment: it holds its own copy of the position and of
    // the stop flag, and nobody waits for its result any more.
    cancel();
}

void HintSearch::start(const LevelState& state) {
    cancel();
    auto stop = std::make_shared<std::atomic<bool>>(false);
    solve::SolverOptions options = m_options;
    m_stop = stop;
    auto* watcher = new QFutureWatcher<Hint>(this);
    m_watcher = watcher;
    connect(watcher, &QFutureWatcher<Hint>::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (watcher != m_watcher) return; // cancelled, or replaced by a newer search
        m_watcher = nullptr;
        m_stop.reset();
        emit finished(watcher->result());
    });
    // The pool takes copyable work only, so the promise is shared with it.
    auto promise = std::make_shared<QPromise<Hint>>();
    watcher->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([state, options, stop, promise]() mutable {
        options.cancel = stop.get();
        promise->addResult(findHint(state, options));
        promise->finish();
    });
}

void HintSearch::cancel() {
    if (m_stop) m_stop->store(true, std::memory_order_relaxed);
    m_stop.reset();
    m_watcher = nullptr; // it deletes itself when its thread ends
}
