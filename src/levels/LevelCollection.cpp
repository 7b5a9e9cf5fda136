// Level collections in the community's plain-text convention: reader, writer and game levels.
#include "levels/LevelCollection.h"

#include "shell/Exception.h"
#include "shell/RegularFile.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace {

// The characters a board row may hold; space, '-' and '_' all stand for floor, so isBoardRow()
// accepts indented rows and rows drawn with dashes.
constexpr QStringView kBoardCharacters = u"#@+$*.-_ ";

// A line's text with tabs put at their stops, line-end spaces and the carriage return removed.
QString expandTabs(const QString& line) {
    // Tabs stop at every multiple of 8: "ab\t#" gives "ab" plus six spaces, then "#", and a tab at
    // column 8 gives a full eight spaces.
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        if (c == u'\t') {
            // do-while so a tab that already sits on a stop still moves on to the next one rather
            // than vanishing.
            do
                out.append(u' ');
            while (out.size() % 8 != 0);
        } else {
            out.append(c);
        }
    }
    // Trailing spaces and carriage returns go in any mix, so a row's width in mapLevelOf() counts
    // only up to its last visible cell.
    while (!out.isEmpty() && (out.back() == u' ' || out.back() == u'\r'))
        out.chop(1);
    return out;
}

// A board row holds nothing but board characters and at least one wall.
bool isBoardRow(const QString& expanded) {
    // Requiring a wall keeps lines of only spaces, dashes or underscores from being read as
    // boards; they count as text or blank lines instead.
    if (!expanded.contains(u'#')) return false;
    for (const QChar c : expanded)
        if (!kBoardCharacters.contains(c)) return false;
    return true;
}

bool isBlank(const QString& line) {
    return line.trimmed().isEmpty();
}

// The value of a "Key: value" line for `key` (any case), or nothing.
std::optional<QString> keyValue(const QString& line, QStringView key) {
    const QString trimmed = line.trimmed();
    // The colon must follow the key at once: "TITLE: x" matches, but "Title : x" and "Titles: x"
    // do not.
    if (trimmed.size() <= key.size() || !trimmed.startsWith(key, Qt::CaseInsensitive) ||
        trimmed[key.size()] != u':')
        return std::nullopt;
    return trimmed.mid(key.size() + 1).trimmed();
}

// A comment line's text without the leading semicolons.
QString commentText(const QString& line) {
    QString text = line.trimmed();
    // Any run of semicolons goes, so ";; 12" gives "12".
    while (text.startsWith(u';'))
        text.remove(0, 1);
    return text.trimmed();
}

// Sorts the lines around one board into the level's title, solution and comments. `heading` holds
// the lines before the board, `trailer` those after it; a "Title:" line wins over the heading's
// first line.
void describeLevel(CollectionLevel& level, const QStringList& heading, const QStringList& trailer) {
    std::optional<QString> title;
    QStringList comments;
    // The heading is searched before the trailer, so a heading's "Title:" line wins over a
    // trailer's; later "Title:" and "Solution:" lines stay among the comments.
    for (const QString& line : heading + trailer) {
        if (const auto value = keyValue(line, u"Title"); value && !title)
            title = *value;
        else if (const auto solution = keyValue(line, u"Solution"); solution && level.solution.isEmpty())
            level.solution = *solution;
        else
            comments.append(line);
    }
    // The heading's last line names the level only when it was not taken as a "Title:" or
    // "Solution:" line; removeOne drops its first copy, which is the heading's, since heading
    // lines come first.
    if (!title && !heading.isEmpty() && comments.contains(heading.last())) {
        // Without a "Title:" line, the line just before the board names the level, as in "; 12".
        title = commentText(heading.last());
        comments.removeOne(heading.last());
    }
    level.title = title.value_or(QString());
    level.comments = comments;
}

void describeCollection(LevelCollection& collection, const QStringList& heading, const QString& fallback) {
    std::optional<QString> title;
    for (const QString& line : heading) {
        if (const auto value = keyValue(line, u"Title"); value && !title)
            title = *value;
        else
            collection.comments.append(line);
    }
    if (!title && !collection.comments.isEmpty()) {
        // Unlike a level, a collection without a "Title:" line takes its first heading line as the
        // title.
        title = commentText(collection.comments.takeFirst());
    }
    // An empty "Title:" value also falls back to the given name.
    collection.title = title && !title->isEmpty() ? *title : fallback;
}

// "1 crate", "3 crates": a count with its noun.
QString counted(int count, const QString& noun) {
    // counted(1, "crate") gives "1 crate", counted(0, "crate") gives "0 crates".
    return QString::number(count) + QLatin1Char(' ') + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

// The name used in mapLevelOf()'s error messages.
QString levelName(const CollectionLevel& level, int number) {
    return level.title.isEmpty() ? QStringLiteral("Level %1").arg(number)
                                 : QStringLiteral("Level %1 \"%2\"").arg(number).arg(level.title);
}

} // namespace

QString CollectionLevel::displayTitle(int number) const {
    return title.isEmpty() ? QStringLiteral("Level %1").arg(number) : title;
}

LevelCollection parseLevelCollection(const QByteArray& text, const QString& fallbackTitle) {
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    LevelCollection collection;
    QStringList pending;          // text lines since the last blank line, not yet given to a level
    QStringList beforeFirstBlank; // what stood before the first blank line ahead of the first level
    bool blankSeen = false;
    CollectionLevel* open = nullptr; // the level whose trailer is being read
    QStringList trailer;
    QStringList heading;

    auto closeLevel = [&] {
        if (open) describeLevel(*open, heading, trailer);
        open = nullptr;
        trailer.clear();
        heading.clear();
    };

    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // Line ends are split on LF only, so a CR LF file leaves a CR on each line; it is removed
        // here before the blank and board checks.
        if (line.endsWith(u'\r')) line.chop(1);
        const QString expanded = expandTabs(line);
        if (isBoardRow(expanded)) {
            closeLevel();
            // The collection's heading is settled when the first board arrives, but only after a
            // blank line: for "Title: X", blank, "; 1", board, the collection gets "X" and the
            // level gets "; 1" as its heading.
            if (collection.levels.empty() && blankSeen) {
                describeCollection(collection, beforeFirstBlank, fallbackTitle);
                beforeFirstBlank.clear();
            }
            heading = pending;
            pending.clear();
            CollectionLevel level;
            // Consumes the whole run of board rows; the decrement after it lets the outer loop's
            // increment land on the first line that is not a board row.
            for (; i < lines.size(); ++i) {
                QString row = expandTabs(lines[i]);
                if (!isBoardRow(row)) break;
                level.rows.append(row);
            }
            --i;
            collection.levels.push_back(level);
            // A pointer into the vector is safe here because closeLevel() always runs before the
            // next push_back, which may reallocate.
            open = &collection.levels.back();
            continue;
        }
        // A blank line ends a level's trailer. Text between two blank lines after the first level
        // that no board follows is cleared from pending and not kept.
        if (isBlank(line)) {
            if (open) {
                closeLevel();
            } else if (collection.levels.empty() && !pending.isEmpty()) {
                // Leading blank lines, with nothing pending, do not count as the blank line that
                // parts the collection's heading.
                blankSeen = true;
                beforeFirstBlank.append(pending);
            }
            pending.clear();
            continue;
        }
        if (open)
            trailer.append(line);
        else
            pending.append(line);
    }
    closeLevel();
    // Without a blank line before the first level, the lines before it went to that level's
    // heading, and the collection takes the fallback title.
    if (collection.title.isEmpty()) describeCollection(collection, beforeFirstBlank, fallbackTitle);
    return collection;
}

LevelCollection readLevelCollection(const QString& path) {
    // readRegularFile() throws for an unreadable, irregular or too large file; only an empty
    // result is checked here.
    const QByteArray bytes = readRegularFile(path, kMaxCollectionFileSize);
    LevelCollection collection = parseLevelCollection(bytes, QFileInfo(path).completeBaseName());
    if (collection.levels.empty())
        throw Exception(QStringLiteral("The file \"%1\" holds no level.").arg(QFileInfo(path).fileName()));
    return collection;
}

std::optional<LevelCollection> readLevelCollectionIfAny(const QString& path) {
    QByteArray bytes;
    try {
        // Only Exception is caught; anything else passes on to the caller.
        bytes = readRegularFile(path, kMaxCollectionFileSize);
    } catch (const Exception&) {
        return std::nullopt;
    }
    LevelCollection collection = parseLevelCollection(bytes, QFileInfo(path).completeBaseName());
    if (collection.levels.empty()) return std::nullopt;
    return collection;
}

const CollectionLevel& collectionLevel(const LevelCollection& collection, int number) {
    const int count = static_cast<int>(collection.levels.size());
    if (number < 1 || number > count)
        throw Exception(
            QStringLiteral("The collection \"%1\" has %2: there is no level %3.")
                .arg(collection.title, counted(count, QStringLiteral("level")), QString::number(number)));
    return collection.levels[static_cast<size_t>(number - 1)];
}

QByteArray writeLevelCollection(const LevelCollection& collection) {
    QString out;
    // A blank line goes before each board, so on reading back the heading is parted from the first
    // level and returns to the collection.
    out += QStringLiteral("Title: ") + collection.title + u'\n';
    for (const QString& line : collection.comments)
        out += line + u'\n';
    for (const CollectionLevel& level : collection.levels) {
        out += u'\n';
        for (const QString& row : level.rows)
            out += row + u'\n';
        // The level's title follows its rows, so describeLevel() finds it in the trailer.
        if (!level.title.isEmpty()) out += QStringLiteral("Title: ") + level.title + u'\n';
        for (const QString& line : level.comments)
            out += line + u'\n';
        if (!level.solution.isEmpty()) out += QStringLiteral("Solution: ") + level.solution + u'\n';
    }
    return out.toUtf8();
}

MapLevel mapLevelOf(const CollectionLevel& level, int number) {
    const QString name = levelName(level, number);
    const int height = static_cast<int>(level.rows.size());
    int width = 0;
    for (const QString& row : level.rows)
        width = std::max(width, static_cast<int>(row.size()));
    // The width is that of the longest row; shorter rows leave the rest of their line as
    // clearBoard() set it.
    if (width > kDrawableColumns || height > kDrawableRows)
        throw Exception(QStringLiteral("%1 is %2 × %3 cells: the playfield has room for %4 × %5.")
                            .arg(name)
                            .arg(width)
                            .arg(height)
                            .arg(kDrawableColumns)
                            .arg(kDrawableRows));

    MapLevel map;
    clearBoard(map.board);
    // Centring rounds down: with kDrawableColumns 32, a board 10 wide gets left 11; with
    // kDrawableRows 20, a board 7 high gets top 6.
    const int left = (kDrawableColumns - width) / 2;
    const int top = (kDrawableRows - height) / 2;
    int workers = 0;
    int targets = 0;
    for (int r = 0; r < height; ++r) {
        const QString& row = level.rows[r];
        for (int c = 0; c < row.size(); ++c) {
            const Cell cell{left + c, top + r};
            // The board is indexed by column first, then by row.
            uint8_t& code = map.board[static_cast<size_t>(cell.column)][static_cast<size_t>(cell.row)];
            const QChar symbol = row[c];
            const bool target = symbol == u'.' || symbol == u'*' || symbol == u'+';
            const bool crate = symbol == u'$' || symbol == u'*';
            const bool worker = symbol == u'@' || symbol == u'+';
            if (symbol == u'#') {
                code = CellWall;
                map.scenery.walls.push_back(cell);
                continue;
            }
            // A space, '-', '_' or '@' becomes floor; '+' is a target under the worker, '*' a
            // crate already on its target.
            code = crate ? (target ? CellCrateOnTarget : CellCrate) : (target ? CellTarget : CellFloor);
            if (target) {
                map.scenery.crosses.push_back(cell);
                ++targets;
            }
            if (crate) map.crates.push_back(cell);
            if (worker) {
                map.workerStart = cell;
                ++workers;
            }
        }
    }
    // Worker, crate and target counts are checked only after the whole board is read, so a second
    // worker is reported with the exact count.
    if (workers == 0) throw Exception(QStringLiteral("%1 has no worker.").arg(name));
    if (workers > 1) throw Exception(QStringLiteral("%1 has %2 workers.").arg(name).arg(workers));
    const int crates = static_cast<int>(map.crates.size());
    if (crates == 0) throw Exception(QStringLiteral("%1 has no crates.").arg(name));
    if (crates != targets)
        throw Exception(QStringLiteral("%1 has %2 but %3.")
                            .arg(name, counted(crates, QStringLiteral("crate")),
                                 counted(targets, QStringLiteral("target"))));
    return map;
}
