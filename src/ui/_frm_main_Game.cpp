// The main window's game: map reading, keys and move rules, level start, level menu, movement
// files, replay and level completion.
#include "ui/_frm_main_Unit.h"

#include "board/MapFile.h"
#include "board/MoveRules.h"
#include "board/background_Unit.h"
#include "shell/Dialogs.h"
#include "shell/Errors.h"
#include "shell/ExceptionHandler.h"
#include "shell/Settings.h"
#include "sharing/_frmVictory_Unit.h"
#include "ui/EffectLabel.h"
#include "ui/Image.h"
#include "ui/Ribbon.h"
#include "ui/Skins.h"
#include "ui/StatusBar.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

namespace {

// The lock shown beside a level that still needs its code.
QIcon lockIcon() {
    // The lambda runs once, on the first call, and every later call returns the same icon. It
    // draws a 32×32 lock on a transparent pixmap: an outlined shackle, a gradient body, and a
    // keyhole made of a dot and a slot.
    static const QIcon icon = [] {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(110, 110, 120), 3.2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(9, 3, 14, 18), 7, 7);
        p.setPen(QPen(QColor(120, 80, 10), 1.5));
        QLinearGradient body(0, 13, 0, 30);
        body.setColorAt(0, QColor(250, 205, 80));
        body.setColorAt(1, QColor(200, 140, 30));
        p.setBrush(body);
        p.drawRoundedRect(QRectF(5, 13, 22, 16), 3, 3);
        p.setBrush(QColor(90, 60, 10));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(16, 20), 2.5, 2.5);
        p.drawRect(QRectF(15, 21, 2, 5));
        return QIcon(pixmap);
    }();
    return icon;
}

// This value is used only to build the level group's object name, which becomes "LevelGroup66".
constexpr int kLevelGroupIndex = 66;

// The virtual-key code of a Qt key, for the five keys the game answers; 0 for every other key.
uint16_t virtualKey(int qtKey) {
    // A return of 0 tells keyPressEvent that the key is not a game key.
    switch (qtKey) {
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    case Qt::Key_C: return kKeyFinish;
    default: return 0;
    }
}

} // namespace

// This also runs pending input and timer events, so key presses or replay ticks can be handled
// before it returns.
void T_frm_main::processPendingMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void T_frm_main::setMovesCaption() {
    dxStatusBar->dxmoves->setText(QStringLiteral("moves: ") + QString::number(FMoveCount));
}

void T_frm_main::act_clearMapExecute() { ClearBoard(FBoard); }

// Both textures are loaded before parsing starts, so a missing texture fails the read before any
// cell changes. Cells are indexed column first. Pixel drawing is at cell × kCellSize; for example,
// column 3 starts at x = 3·kCellSize.
void T_frm_main::ReadMapFile(const QString& Path) {
    try {
        TBitmap wall = TBitmap::LoadFromFile(FAppDir + QStringLiteral("texture/wall.bmp"));
        TBitmap cross = TBitmap::LoadFromFile(FAppDir + QStringLiteral("texture/cross.bmp"));
        readMapFile(Path, [&](const TMapAction& action) {
            const int column = action.Cell.Column;
            const int row = action.Cell.Row;
            switch (action.Kind) {
            case TMapActionKind::SetCell:
                FBoard[static_cast<size_t>(column)][static_cast<size_t>(row)] = action.Code;
                break;
            case TMapActionKind::DrawWall:
                CopyBitmapToSurface(wall, FPixels, column * kCellSize, row * kCellSize);
                break;
            case TMapActionKind::DrawCross:
                CopyBitmapToSurface(cross, FPixels, column * kCellSize, row * kCellSize);
                break;
            case TMapActionKind::CreateCrate: {
                auto box = std::make_unique<TBox>(this, FAppDir + QStringLiteral("texture/box.bmp"), column, row,
                                                  Image->x(), Image->y(), kPlayfieldColour);
                // Each crate is a widget of the window. Stacking it under the status bar keeps the
                // bar on top wherever the two overlap.
                box->stackUnder(dxStatusBar);
                box->LoadSound(FAppDir + QStringLiteral("sound/large-box.wav"));
                FBoxes.push_back(std::move(box));
                break;
            }
            case TMapActionKind::PlaceWorker:
                FStartX = column;
                FStartY = row;
                // Without a keeper, only the start cell is stored. With one, the keeper is moved
                // there silently, facing up.
                if (FKeeper) FKeeper->Place(FStartX, FStartY, kKeyUp, /*Silent=*/true);
                break;
            }
        });
    } catch (std::exception& e) {
        reportException(this, e);
        Dialogs().MessageBox(TMsgIcon::Information, QStringLiteral("Unexpected error: ") + errorText(e), mbOK);
    }
    // The surface's memory was written directly; show what the reader drew.
    Image->update();
}

void T_frm_main::LoadLevelMap(int level) {
    // For example, level 7 reads "map/07.map". The title shows FLevel, not the level argument.
    ReadMapFile(FAppDir + QStringLiteral("map/") + ZeroPadded(level, 2) + QStringLiteral(".map"));
    setWindowTitle(QStringLiteral("Cratewright v1.2 - level ") + QString::number(FLevel));
}

void T_frm_main::keyPressEvent(QKeyEvent* event) {
    const uint16_t key = virtualKey(event->key());
    if (key == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    FormKeyDown(this, key, event->modifiers());
}

void T_frm_main::FormKeyDown(QObject*, uint16_t Key, Qt::KeyboardModifiers Shift) {
    int dx = 0;
    int dy = 0;
    // Nothing happens for a key with no direction, while input is locked, or before a keeper
    // exists.
    if (!keyDirection(Key, dx, dy) || FInputLocked || !FKeeper) return;

    std::vector<TCell> crates;
    crates.reserve(FBoxes.size());
    // The snapshot follows the order of FBoxes, so each effect's Crate index is also the index
    // into FBoxes.
    for (const auto& box : FBoxes) crates.push_back({box->PosX(), box->PosY()});
    const TMoveResult result = applyMoveRules(FBoard, {FKeeper->PosX(), FKeeper->PosY()}, FKeeper->Facing(),
                                              crates, Key, Shift, FReplaying);

    bool complete = false;
    // Effects are applied in the order the rules return them. Completion waits until all of them
    // are applied, so the final position is in place before the victory dialog.
    for (const TMoveEffect& effect : result.Effects) {
        switch (effect.Kind) {
        case TMoveEffectKind::MoveCrate:
            FBoxes[static_cast<size_t>(effect.Crate)]->MoveWithSound(effect.Cell.Column, effect.Cell.Row, false);
            break;
        case TMoveEffectKind::PlaceWorker:
            FKeeper->Place(effect.Cell.Column, effect.Cell.Row, effect.Value, false);
            break;
        case TMoveEffectKind::MoveWorker:
            FKeeper->SetPosX(effect.Cell.Column);
            FKeeper->SetPosY(effect.Cell.Row);
            break;
        case TMoveEffectKind::SetCell:
            FBoard[static_cast<size_t>(effect.Cell.Column)][static_cast<size_t>(effect.Cell.Row)] = effect.Value;
            break;
        // This only counts the move; the caption changes when a ShowCount effect arrives.
        case TMoveEffectKind::CountMove: ++FMoveCount; break;
        case TMoveEffectKind::RecordKey:
            if (FMovements) FMovements->Write(effect.Value);
            break;
        case TMoveEffectKind::ShowCount: setMovesCaption(); break;
        case TMoveEffectKind::Complete: complete = true; break;
        }
    }
    if (complete) CompleteLevel();
}

void T_frm_main::act_RefreshExecute() {
    if (!lblIntro->isHidden()) lblIntro->hide();
    processPendingMessages();
    // A player that is closed (its last piece failed to open) has nothing to stop; that is no
    // reason to refuse the player a level.
    try {
        // Stop is called only on an open player; Close is called either way.
        if (midi_player.IsOpen()) midi_player.Stop();
        midi_player.Close();
    } catch (std::exception& e) {
        reportException(this, e);
    }
    processPendingMessages();
    // A level whose piece is missing or unplayable is played in silence; the error is logged.
    try {
        FMusicFile = musicFilePath(levelMusicFile(FAppDir, FLevel));
        midi_player.FileName = FMusicFile;
        midi_player.Open();
        midi_player.Play();
    } catch (std::exception& e) {
        reportException(this, e);
    }
    processPendingMessages();
    // The board and background are cleared before the map is read, and the old crates are
    // destroyed before the map creates new ones.
    act_clearMap->trigger();
    act_load_background->trigger();
    FBoxes.clear();
    FMoveCount = 0;
    setMovesCaption();
    // Each level start begins a fresh recording, replacing any loaded replay.
    FMovements = std::make_unique<TMovementRecording>();
    LoadLevelMap(FLevel);
    checkCurrentLevelButton();
    dxStatusBar->dxLevels->setText(levelCaption(FLevel));
    // Input is unlocked only after the map and caption are ready.
    FInputLocked = false;
}

void T_frm_main::checkCurrentLevelButton() {
    // The button for level n sits at index n − 1; a level outside the buttons leaves every check
    // as it is.
    if (FLevel >= kFirstLevel && static_cast<size_t>(FLevel) <= FLevelButtons.size())
        FLevelButtons[static_cast<size_t>(FLevel - 1)]->setChecked(true);
}

void T_frm_main::unlockLevelButton(QAction* button) {
    // Data 1 marks a level as unlocked and 0 as locked; the lock icon goes away with it.
    button->setData(1);
    button->setIcon(QIcon());
}

void T_frm_main::act_create_levels_itemsExecute() {
    FLevelGroup = new QActionGroup(this);
    FLevelGroup->setObjectName(QStringLiteral("LevelGroup%1").arg(kLevelGroupIndex));
    // Because the group is exclusive, checking one level button unchecks the others.
    FLevelGroup->setExclusive(true);
    for (int level = kFirstLevel; level <= kLastLevel; ++level) {
        auto* button = new QAction(levelCaption(level), this);
        button->setObjectName(QStringLiteral("dxLevel%1").arg(level));
        button->setCheckable(true);
        button->setActionGroup(FLevelGroup);
        // At start, only the first level is unlocked and checked.
        const bool unlocked = level == kFirstLevel;
        button->setData(unlocked ? 1 : 0);
        button->setIcon(unlocked ? QIcon() : lockIcon());
        button->setIconVisibleInMenu(true);
        if (level == kFirstLevel) button->setChecked(true);
        connect(button, &QAction::triggered, this, [this, button] { act_btnlevel_changeExecute(button); });
        PopUpMenu2->addAction(button);
        FLevelButtons.push_back(button);
    }
}

void T_frm_main::act_btnlevel_changeExecute(QObject* Sender) {
    auto* button = qobject_cast<QAction*>(Sender);
    // The sender must be one of this window's level buttons; anything else is ignored.
    if (button == nullptr || std::find(FLevelButtons.begin(), FLevelButtons.end(), button) == FLevelButtons.end())
        return;
    const int level = levelFromCaption(button->text());
    if (button->data().toInt() == 0) {
        const auto typed = Dialogs().InputBox(QStringLiteral("Changing Level"), QStringLiteral("Enter level code"),
                                              QString());
        // FLevelCodes is indexed by level number. A cancelled box or a code that does not match
        // exactly leaves the button locked.
        if (typed && level >= 2 && level <= kLastLevel && *typed == FLevelCodes[static_cast<size_t>(level)])
            unlockLevelButton(button);
    }
    if (level != FLevel && button->data().toInt() == 1) {
        FLevel = level;
        act_Refresh->trigger();
        dxStatusBar->dxLevels->setText(button->text());
    } else {
        // The exclusive group has already moved the check to the clicked button. Re-checking puts
        // it back on the current level when the click does not switch levels.
        checkCurrentLevelButton();
    }
}

void T_frm_main::act_Save_FileExecute() {
    const auto path = Dialogs().SaveFileName(QStringLiteral("Cratewright Movements (*.cwm)"), QStringLiteral("cwm"));
    if (!path) return;
    // Before the first level there is no recording yet: saving then writes an empty file.
    const TMovementRecording empty;
    (FMovements ? *FMovements : empty).SaveToFile(*path);
}

void T_frm_main::act_openExecute() {
    const auto path = Dialogs().OpenFileName(QStringLiteral("cratewright movements (*.cwm)"), QStringLiteral("cwm"));
    if (!path) return;
    // The file is read first: a file that cannot be read leaves the recording of the level as it was.
    auto opened = std::make_unique<TMovementRecording>(TMovementRecording::LoadFromFile(*path));
    FMovements = std::move(opened);
    Timer_replay->start();
}

void T_frm_main::Timer_replayTimer() {
    if (!FMovements) {
        Timer_replay->stop();
        return;
    }
    // Replayed keys are fed to FormKeyDown with FReplaying set, and it is cleared again after each
    // tick.
    FReplaying = true;
    uint8_t byte = 0;
    // Each tick replays one recorded byte as a key code. The timer stops at the end of the
    // recording.
    if (!FMovements->Read(byte)) {
        Timer_replay->stop();
    } else {
        processPendingMessages();
        FormKeyDown(Timer_replay, byte, Qt::NoModifier);
        processPendingMessages();
    }
    FReplaying = false;
}

// An unknown scheme name gives Blue's pane colour.
QColor T_frm_main::SkinPaneColor() const { return ColorScheme(Ribbon->ColorSchemeName()).PaneColor; }

void T_frm_main::CompleteLevel() {
    // A closed player (its piece could not be opened) has no music to stop.
    if (midi_player.IsOpen()) midi_player.Stop();
    processPendingMessages();
    if (FFinishSound) FFinishSound->Play();
    try {
        // The nick and e-mail boxes and the settings hold the same values after every change.
        const QString nick = m_settings.nick();
        const QString email = m_settings.email();
        // The dialog needs a recording, so an empty static one stands in when there is none.
        static const TMovementRecording kNoRecording;
        const auto victory = std::make_unique<T_frmVictory>(
            this, QStringLiteral("Victory Dialog"), ZeroPadded(FLevel, 3), ZeroPadded(FMoveCount, 6), nick, email,
            FMovements ? *FMovements : kNoRecording);
        victory->useSettings(m_settings);
        // Using the n − 1 rule, index FLevel is the next level's button. For example, finishing
        // level 4 shows FLevelCodes[5] and unlocks the button at index 4, which is level 5.
        if (FLevel < kLastLevel) {
            victory->lblpass->setText(FLevelCodes[static_cast<size_t>(FLevel + 1)]);
            unlockLevelButton(FLevelButtons[static_cast<size_t>(FLevel)]);
        } else {
            victory->lblpass->setText(QStringLiteral("No more levels"));
        }
        victory->SetColorScheme(Ribbon->ColorSchemeName());
        victory->SetAwardBackground(SkinPaneColor());
        victory->exec();
    } catch (std::exception& e) {
        // The level stays finished on the board; the player can restart it or pick another.
        reportException(this, e);
        // On failure, FLevel is not advanced and no refresh runs.
        return;
    }
    stopAllSounds();
    ++FLevel;
    // Finishing the last level plays the game's finishing sound. It then reloads the level sound
    // for later completions and wraps back to the first level.
    if (FLevel > kLastLevel) {
        // A finishing sound that cannot be read is logged; the game goes on to level 1 regardless.
        try {
            FFinishSound->LoadFromFile(FAppDir + QStringLiteral("sound/finish-game.wav"));
            FFinishSound->Play();
        } catch (std::exception& e) {
            reportException(this, e);
        }
        Dialogs().MessageBox(TMsgIcon::Information, QStringLiteral("CONGRATULATION!\r\nYOU WON THE GAME"), mbOK);
        stopAllSounds();
        try {
            FFinishSound->LoadFromFile(FAppDir + QStringLiteral("sound/finish-level.wav"));
        } catch (std::exception& e) {
            reportException(this, e);
        }
        FLevel = kFirstLevel;
    }
    // This starts the new FLevel through act_Refresh, which resets the music, board, count and
    // recording.
    act_Refresh->trigger();
}
