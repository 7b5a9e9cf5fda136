// HintSearch: one search for a hint at a time, on a worker thread, that can be stopped at any moment.
#pragma once

#include "solver/Hint.h"

#include <QObject>

#include <atomic>
#include <memory>

template <typename T> class QFutureWatcher;

// Runs findHint() on Qt's thread pool so that the game never waits for the solver. Starting a new
// search or cancelling stops the one in progress at once from the caller's point of view: its result,
// when it comes, is dropped, and its thread stops at its next position.
class HintSearch : public QObject {
    Q_OBJECT
  public:
    explicit HintSearch(QObject* parent = nullptr);
    ~HintSearch() override;

    // The limits of each search; the default is hintSolverOptions(). Any cancel flag is ignored:
    // the search brings its own.
    void setOptions(const solve::SolverOptions& options) { m_options = options; }

    // Starts looking for a hint from `state`, cancelling a search in progress.
    void start(const LevelState& state);
    // Stops the search in progress, if any; finished() is not emitted for it.
    void cancel();
    bool isRunning() const { return m_watcher != nullptr; }

  signals:
    // The search that was started last has ended on its own.
    void finished(const Hint& hint);

  private:
    solve::SolverOptions m_options = hintSolverOptions();
    std::shared_ptr<std::atomic<bool>> m_stop;
    QFutureWatcher<Hint>* m_watcher = nullptr;
};
