// The sharing server's web pages and JSON, rendered from stored solutions with every text escaped.
#pragma once

#include "server/SolutionStore.h"

#include <QByteArray>
#include <QString>

// Text made safe for HTML content and for attribute values in double or single quotes.
QString htmlEscaped(const QString& text);

// GET /: every level with its count of solutions and its best one.
QByteArray indexPage(const QList<LevelSummary>& levels);
// GET /level/N: the best solutions of a level, by nick only.
QByteArray levelPage(int level, const QList<StoredSolution>& best);
// GET /replay/ID: the player that loads the solution's JSON and replays it on the level.
QByteArray replayPage(const StoredSolution& solution);
// A page for a status that is not 200, such as 404.
QByteArray errorPage(int status, const QString& text);

// GET /solution/ID.json: the level as the player draws it and the solution's steps. The map holds
// the level's cells row by row ("#" wall, "." target, "%" a crate home with no crate, " " floor),
// the worker's start and the crates. The steps are letters l u r d, capitals for a push, each one
// an accepted key of the recording as the game's rules played it.
QByteArray solutionJson(const QString& dataDirectory, const StoredSolution& solution);

// The name a downloaded movement file gets: "01-000230.cwm".
QString movementFileName(const StoredSolution& solution);
