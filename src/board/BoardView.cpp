// The board view: the playfield drawn from the scenery, and the sprites following the session.
#include "board/BoardView.h"

#include "board/Bitmap.h"
#include "board/PlayfieldSurface.h"
#include "levels/GameSession.h"
#include "shell/Dialogs.h"
#include "shell/Exception.h"
#include "shell/ExceptionHandler.h"
#include "shell/Guarded.h"
#include "ui/PlayfieldImage.h"

#include <array>

namespace {
// The worker's frames have magenta where the playfield shows through.
constexpr ColorValue kWorkerKeyColour = makeRgb(255, 0, 255);
} // namespace

BoardView::BoardView(const GameSession& session, QWidget* window, PlayfieldImage* playfield, QWidget* above,
                     const QString& programDirectory)
    : QObject(window), m_session(session), m_window(window), m_playfield(playfield), m_above(above) {
    // The order of the names sets the order of the frames given to WorkerSprite.
    std::array<QImage, 4> frames;
    const char* const names[] = {"cwL.bmp", "cwU.bmp", "cwR.bmp", "cwD.bmp"};
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i] = loadSpritePicture(programDirectory + QStringLiteral("texture/") + QLatin1String(names[i]),
                                      kWorkerKeyColour);
    // The worker is a child of the window, placed at the playfield's position, so cells are
    // measured from the playfield's corner.
    m_worker = new WorkerSprite(m_window, m_playfield->pos(), frames);
    m_worker->moveToCell(m_session.state().worker);
    m_worker->stackUnder(m_above);
    m_worker->show();
    // A step sound that cannot be read is reported, and the view goes on without it. loadSound
    // itself stays silent about a missing file.
    try {
        m_stepSound.loadSound(programDirectory + QStringLiteral("sound/steps.wav"));
    } catch (std::exception& e) {
        reportException(m_window, e);
    }

    connect(&session, &GameSession::levelStarted, this, &BoardView::showLevel);
    connect(&session, &GameSession::workerMoved, this, &BoardView::moveWorker);
    connect(&session, &GameSession::cratePushed, this, &BoardView::pushCrate);
    // These handlers run through guarded(); the three connections above go straight to their
    // members.
    connect(&session, &GameSession::moveTakenBack, this,
            [this](Cell worker, std::optional<Direction> facing, int crate, Cell crateCell) {
                guarded(this, [&] { takeBackMove(worker, facing, crate, crateCell); });
            });
    connect(&session, &GameSession::stuckCratesChanged, this, [this](const QList<int>& crates) {
        guarded(this, [this, &crates] { markStuckCrates(crates); });
    });
    connect(&session, &GameSession::hintChanged, this, [this] { guarded(this, [this] { markHint(); }); });
}

BoardView::~BoardView() {
    // The QPointer is null if the window already deleted the sprite, and deleting null does
    // nothing.
    delete m_worker.data();
    deleteCrates();
}

void BoardView::deleteCrates() {
    for (const QPointer<CrateSprite>& crate : m_crates)
        delete crate.data();
    m_crates.clear();
}

void BoardView::reportError(std::exception& error) {
    reportException(m_window, error);
    activeDialogs().messageBox(MessageIcon::Information,
                               QStringLiteral("Unexpected error: ") + errorText(error), OkButton);
}

void BoardView::showLevel() {
    // The sprites of the last level go, whatever happens to the pictures of this one.
    deleteCrates();
    const LevelState& state = m_session.state();
    m_worker->moveToCell(state.worker);
    m_worker->setFacing(state.facing);
    // Any failure from here on is reported once through reportError. Crates created before the
    // failure stay on the board.
    try {
        drawPlayfield();
        const QString data = m_session.dataDirectory();
        const QImage crate = loadSpritePicture(data + QStringLiteral("texture/box.bmp"), kPlayfieldColour);
        // Clearing first means a level without a push sound gets silence rather than the previous
        // level's sound.
        m_pushSound.clear();
        m_pushSound.loadSound(data + QStringLiteral("sound/large-box.wav"));
        m_crates.reserve(state.crates.size());
        for (const Cell& cell : state.crates) {
            auto* sprite = new CrateSprite(m_window, m_playfield->pos(), crate);
            sprite->moveToCell(cell);
            sprite->stackUnder(m_above);
            sprite->show();
            m_crates.push_back(sprite);
        }
    } catch (std::exception& e) {
        reportError(e);
    }
}

void BoardView::drawPlayfield() {
    // A fresh surface is taken for each level, so nothing of the last level's scenery remains.
    QImage surface = newPlayfieldSurface();
    const QString textures = m_session.dataDirectory() + QStringLiteral("texture/");
    Bitmap wall;
    Bitmap cross;
    try {
        wall = Bitmap::loadFromFile(textures + QStringLiteral("wall.bmp"));
        cross = Bitmap::loadFromFile(textures + QStringLiteral("cross.bmp"));
    } catch (...) {
        // A level whose pictures cannot be read still shows an empty playfield rather than the last
        // level's walls.
        m_playfield->setPicture(surface);
        // The error goes on to showLevel, which reports it and creates no crates.
        throw;
    }
    uint8_t* pixels = surface.bits();
    const Scenery& scenery = m_session.scenery();
    for (const Cell& cell : scenery.walls)
        copyBitmapToSurface(wall, pixels, cell.column * kCellSize, cell.row * kCellSize);
    for (const Cell& cell : scenery.crosses)
        copyBitmapToSurface(cross, pixels, cell.column * kCellSize, cell.row * kCellSize);
    m_playfield->setPicture(surface);
}

void BoardView::moveWorker(Cell cell, std::optional<Direction> facing, bool stepped) {
    if (stepped) m_stepSound.play();
    m_worker->setFacing(facing);
    m_worker->moveToCell(cell);
}

void BoardView::pushCrate(int crate, Cell cell) {
    // An index outside the sprite list is ignored, with no sound.
    if (crate < 0 || crate >= crateCount()) return;
    m_pushSound.play();
    m_crates[static_cast<size_t>(crate)]->moveToCell(cell);
}

void BoardView::takeBackMove(Cell worker, std::optional<Direction> facing, int crate, Cell crateCell) {
    // A crate index outside the list, such as a negative one, moves only the worker.
    if (crate >= 0 && crate < crateCount()) m_crates[static_cast<size_t>(crate)]->moveToCell(crateCell);
    m_worker->setFacing(facing);
    m_worker->moveToCell(worker);
}

void BoardView::markStuckCrates(const QList<int>& crates) {
    // Sprites the window has already deleted read as null and are skipped.
    for (int i = 0; i < crateCount(); ++i)
        if (m_crates[static_cast<size_t>(i)]) m_crates[static_cast<size_t>(i)]->setStuck(crates.contains(i));
}

void BoardView::markHint() {
    const bool shown = m_session.hintStatus() == GameSession::HintStatus::Shown;
    // When no hint is shown, -1 matches no crate, so every crate's hint mark is cleared.
    const int hinted = shown ? m_session.hint().crate : -1;
    for (int i = 0; i < crateCount(); ++i)
        if (m_crates[static_cast<size_t>(i)])
            m_crates[static_cast<size_t>(i)]->setHint(i == hinted ? std::optional(m_session.hint().direction)
                                                                  : std::nullopt);
}
