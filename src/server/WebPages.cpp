// The sharing server's web pages and JSON: the index, a level's best solutions and the replay player.
#include "server/WebPages.h"

#include "board/MapFile.h"
#include "board/MoveRules.h"
#include "recordings/MovementRecording.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString dateText(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'"));
}

// The frame every page shares: the title, the style sheet and a header that leads back to the index.
QByteArray page(const QString& title, const QString& body, const QString& scripts = QString()) {
    const QString html =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                       "<title>%1</title>\n<link rel=\"stylesheet\" href=\"/style.css\">\n</head>\n"
                       "<body>\n<header><a class=\"brand\" href=\"/\">Cratewright</a>"
                       "<span class=\"tagline\">shared solutions</span></header>\n"
                       "<main>\n%2</main>\n<footer>Solutions are checked move by move with the "
                       "game's own rules before they are listed.</footer>\n%3</body>\n</html>\n")
            .arg(htmlEscaped(title), body, scripts);
    return html.toUtf8();
}

QString solutionRow(int rank, const StoredSolution& s) {
    return QStringLiteral(
               "<tr><td class=\"rank\">%1</td><td class=\"nick\">%2</td><td class=\"num\">%3</td>"
               "<td class=\"num\">%4</td><td class=\"date\">%5</td><td class=\"actions\">"
               "<a class=\"button\" href=\"/replay/%6\">Replay</a> "
               "<a class=\"button quiet\" href=\"/solution/%6.cwm\" download>Download</a></td></tr>\n")
        .arg(rank)
        .arg(htmlEscaped(s.nick))
        .arg(s.moves)
        .arg(s.pushes)
        .arg(dateText(s.submittedAtMs))
        .arg(s.id);
}

char cellLetter(const LevelState& state, int column, int row) {
    switch (state.board[column][row]) {
    case CellWall:
        return '#';
    case CellTarget:
        return '.';
    case CellCrateOnTarget:
        // A "5" of the map without a crate piece only looks like a crate home; nothing moves it.
        return crateAt(state.crates, column, row) >= 0 ? '.' : '%';
    default:
        return ' ';
    }
}

QJsonArray cellJson(Cell cell) {
    return QJsonArray{cell.column, cell.row};
}

} // namespace

QString htmlEscaped(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case u'\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QByteArray indexPage(const QList<LevelSummary>& levels) {
    QString rows;
    for (const LevelSummary& level : levels) {
        const QString best =
            level.best ? QStringLiteral(
                             "<td class=\"num\">%1</td><td class=\"num\">%2</td><td class=\"nick\">%3</td>")
                             .arg(level.best->moves)
                             .arg(level.best->pushes)
                             .arg(htmlEscaped(level.best->nick))
                       : QStringLiteral("<td class=\"none\" colspan=\"3\">not solved yet</td>");
        rows += QStringLiteral(
                    "<tr><td><a href=\"/level/%1\">Level %1</a></td><td class=\"num\">%2</td>%3</tr>\n")
                    .arg(level.level)
                    .arg(level.solutions)
                    .arg(best);
    }
    return page(
        QStringLiteral("Cratewright: shared solutions"),
        QStringLiteral("<h1>Levels</h1>\n<table class=\"board\">\n<thead><tr><th>Level</th><th "
                       "class=\"num\">Solutions</th><th class=\"num\">Best moves</th><th "
                       "class=\"num\">Pushes</th><th>By</th></tr></thead>\n<tbody>\n%1</tbody>\n</table>\n")
            .arg(rows));
}

QByteArray levelPage(int level, const QList<StoredSolution>& best) {
    QString body = QStringLiteral("<p class=\"crumbs\"><a href=\"/\">All levels</a></p>\n<h1>Level %1</h1>\n")
                       .arg(level);
    if (best.isEmpty()) {
        body += QStringLiteral("<p class=\"empty\">No one has shared a solution of this level yet.</p>\n");
    } else {
        QString rows;
        for (qsizetype i = 0; i < best.size(); ++i)
            rows += solutionRow(static_cast<int>(i + 1), best[i]);
        body += QStringLiteral(
                    "<table class=\"board\">\n<thead><tr><th>#</th><th>Player</th><th "
                    "class=\"num\">Moves</th><th class=\"num\">Pushes</th><th>Shared</th><th></th></tr>"
                    "</thead>\n<tbody>\n%1</tbody>\n</table>\n")
                    .arg(rows);
    }
    return page(QStringLiteral("Cratewright: level %1").arg(level), body);
}

QByteArray replayPage(const StoredSolution& solution) {
    const QString body =
        QStringLiteral(
            "<p class=\"crumbs\"><a href=\"/\">All levels</a> / <a href=\"/level/%1\">Level %1</a></p>\n"
            "<h1>Level %1 by <span class=\"nick\">%2</span></h1>\n"
            "<p class=\"facts\">%3 moves, %4 pushes, shared %5</p>\n"
            "<section class=\"player\" id=\"player\" data-solution=\"/solution/%6.json\">\n"
            "<canvas id=\"board\" width=\"640\" height=\"400\"></canvas>\n"
            "<div class=\"controls\">\n"
            "<button id=\"restart\" title=\"Back to the start\">&#x21E4;</button>\n"
            "<button id=\"back\" title=\"One move back\">&#x25C0;</button>\n"
            "<button id=\"play\" class=\"primary\" title=\"Play or pause\">Play</button>\n"
            "<button id=\"forward\" title=\"One move on\">&#x25B6;</button>\n"
            "<button id=\"end\" title=\"To the solved position\">&#x21E5;</button>\n"
            "<label>Speed <input id=\"speed\" type=\"range\" min=\"1\" max=\"40\" value=\"10\"></label>\n"
            "<span id=\"counter\" class=\"counter\">0 / %3</span>\n"
            "</div>\n<p id=\"status\" class=\"status\" role=\"status\"></p>\n</section>\n"
            "<p><a class=\"button quiet\" href=\"/solution/%6.cwm\" download>Download the movement "
            "file</a></p>\n")
            .arg(solution.level)
            .arg(htmlEscaped(solution.nick))
            .arg(solution.moves)
            .arg(solution.pushes)
            .arg(dateText(solution.submittedAtMs))
            .arg(solution.id);
    return page(QStringLiteral("Cratewright: level %1 by %2").arg(solution.level).arg(solution.nick), body,
                QStringLiteral("<script src=\"/player.js\"></script>\n"));
}

QByteArray errorPage(int status, const QString& text) {
    return page(QStringLiteral("Cratewright: %1").arg(status),
                QStringLiteral("<h1>%1</h1>\n<p>%2</p>\n<p><a href=\"/\">All levels</a></p>\n")
                    .arg(status)
                    .arg(htmlEscaped(text)));
}

QByteArray solutionJson(const QString& dataDirectory, const StoredSolution& solution) {
    const MapLevel map =
        readMapLevel(dataDirectory + QStringLiteral("map/%1.map").arg(solution.level, 2, 10, QChar(u'0')));
    LevelState state = startLevelState(map);
    const LevelState start = state;

    QJsonArray rows;
    for (int row = 0; row < kDrawableRows; ++row) {
        QString line;
        for (int column = 0; column < kDrawableColumns; ++column)
            line += QLatin1Char(cellLetter(start, column, row));
        rows.append(line);
    }
    QJsonArray crates;
    for (const Cell& crate : start.crates)
        crates.append(cellJson(crate));

    // The steps come from the game's own rules: the player only moves pieces, it judges nothing.
    static const char kLetters[] = "lurd";
    QString steps;
    for (const char byte : solution.recording) {
        const std::optional<GameKey> key = keyFromMovementByte(static_cast<uint8_t>(byte));
        if (!key || key == GameKey::Finish) continue;
        const MoveResult result = state.press(*key);
        if (!result.accepted) continue;
        const char letter = kLetters[static_cast<int>(*key)];
        steps += QLatin1Char(result.pushed ? static_cast<char>(letter - 'a' + 'A') : letter);
    }

    const QJsonObject json{
        {QStringLiteral("id"), solution.id},
        {QStringLiteral("level"), solution.level},
        {QStringLiteral("nick"), solution.nick},
        {QStringLiteral("moves"), solution.moves},
        {QStringLiteral("pushes"), solution.pushes},
        {QStringLiteral("map"), QJsonObject{{QStringLiteral("columns"), kDrawableColumns},
                                            {QStringLiteral("rows"), kDrawableRows},
                                            {QStringLiteral("cells"), rows},
                                            {QStringLiteral("worker"), cellJson(start.worker)},
                                            {QStringLiteral("crates"), crates}}},
        {QStringLiteral("steps"), steps},
    };
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

QString movementFileName(const StoredSolution& solution) {
    return QStringLiteral("%1-%2.cwm")
        .arg(solution.level, 2, 10, QChar(u'0'))
        .arg(solution.moves, 6, 10, QChar(u'0'));
}
