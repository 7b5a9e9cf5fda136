// HintSearch: one search for a hint at a time, on a worker thread, that can be stopped at any moment.
#include "solver/HintSearch.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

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
    watcher->setFuture(QtConcurrent::run([state, options, stop]() mutable {
        options.cancel = stop.get();
        return findHint(state, options);
    }));
}

void HintSearch::cancel() {
    if (m_stop) m_stop->store(true, std::memory_order_relaxed);
    m_stop.reset();
    m_watcher = nullptr; // it deletes itself when its thread ends
}
