#include "ui/kit/rich_text_bounds.h"

#include <QList>

#include <algorithm>
#include <vector>

namespace kivra {

namespace {

bool isNameCharacter(QChar c)
{
    return c.unicode() < 128 && (c.isLetterOrNumber() || c == '-' || c == '_' || c == ':' || c == '.');
}

/// One piece of HTML: a run of text, a tag, or markup that shows nothing (a comment or a declaration).
struct Token {
    enum Kind { text, tag, nothing };
    Kind kind = text;
    QStringView source;  ///< A text's characters, as written.
    QString name;        ///< A tag's, in lower case.
    bool closing = false;
    bool selfClosing = false;
    QList<std::pair<QString, std::optional<QString>>> attributes;  ///< As written, values without their quotes.
};

/// Reads HTML a piece at a time, tags as the rich-text engine reads them: a quoted word ends at its own quote
/// whatever it holds, and a '<' begins a tag even with blanks after it.
class Tokenizer {
public:
    explicit Tokenizer(QStringView html) : m_html(html) {}

    bool atEnd() const { return m_at >= m_html.size(); }

    Token next()
    {
        const qsizetype start = m_at;
        if (m_html[m_at] != '<') {
            m_at = m_html.indexOf(u'<', m_at);
            if (m_at < 0)
                m_at = m_html.size();
            return {Token::text, m_html.sliced(start, m_at - start)};
        }
        if (m_html.sliced(m_at).startsWith(u"<!--")) {
            const qsizetype end = m_html.indexOf(u"-->", m_at + 4);
            m_at = end < 0 ? m_html.size() : end + 3;
            return {Token::nothing};
        }
        ++m_at;
        if (!atEnd() && (m_html[m_at] == '!' || m_html[m_at] == '?')) {
            const qsizetype end = m_html.indexOf(u'>', m_at);
            m_at = end < 0 ? m_html.size() : end + 1;
            return {Token::nothing};
        }
        skipBlanks();
        Token tag{Token::tag};
        if (!atEnd() && m_html[m_at] == '/') {
            tag.closing = true;
            ++m_at;
            skipBlanks();
        }
        tag.name = name().toLower();
        if (tag.name.isEmpty()) {
            // Not a tag at all: the '<' is a character of the text.
            m_at = start + 1;
            return {Token::text, m_html.sliced(start, 1)};
        }
        readAttributes(tag);
        return tag;
    }

private:
    void skipBlanks()
    {
        while (!atEnd() && m_html[m_at].isSpace())
            ++m_at;
    }

    QString name()
    {
        const qsizetype start = m_at;
        while (!atEnd() && isNameCharacter(m_html[m_at]))
            ++m_at;
        return m_html.sliced(start, m_at - start).toString();
    }

    /// A quoted word to its closing quote, or a bare one to a blank, '=', '<' or the tag's end.
    QString word()
    {
        if (const QChar quote = m_html[m_at]; quote == '"' || quote == '\'') {
            const qsizetype end = m_html.indexOf(quote, m_at + 1);
            const qsizetype stop = end < 0 ? m_html.size() : end;
            QString quoted = m_html.sliced(m_at + 1, stop - m_at - 1).toString();
            m_at = std::min(stop + 1, m_html.size());
            return quoted;
        }
        const qsizetype start = m_at;
        while (!atEnd() && !m_html[m_at].isSpace() && m_html[m_at] != '>' && m_html[m_at] != '=' &&
               m_html[m_at] != '<' && !m_html.sliced(m_at).startsWith(u"/>"))
            ++m_at;
        return m_html.sliced(start, m_at - start).toString();
    }

    void readAttributes(Token &tag)
    {
        while (true) {
            skipBlanks();
            if (atEnd() || m_html[m_at] == '<')
                return;
            if (m_html[m_at] == '>') {
                ++m_at;
                return;
            }
            if (m_html.sliced(m_at).startsWith(u"/>")) {
                tag.selfClosing = true;
                m_at += 2;
                return;
            }
            if (m_html[m_at] == '/' || m_html[m_at] == '=') {
                ++m_at;
                continue;
            }
            QString key = word();
            skipBlanks();
            std::optional<QString> value;
            if (!atEnd() && m_html[m_at] == '=') {
                ++m_at;
                skipBlanks();
                value = atEnd() ? QString() : word();
            }
            tag.attributes.emplace_back(std::move(key), std::move(value));
        }
    }

    QStringView m_html;
    qsizetype m_at = 0;
};

bool isAttributeName(const QString &key)
{
    return !key.isEmpty() && key[0].unicode() < 128 && key[0].isLetter() && std::ranges::all_of(key, isNameCharacter);
}

/// A span as the engine may read it, held to the bound; anything but a plain whole number spans one.
QString boundedSpan(const std::optional<QString> &value)
{
    const QString figure = value.value_or(QString()).trimmed();
    const bool plain = !figure.isEmpty() && figure.size() <= 9 &&
                       std::ranges::all_of(figure, [](QChar c) { return c >= '0' && c <= '9'; });
    return QString::number(plain ? std::clamp(figure.toInt(), 1, richtext::maximumCellSpan) : 1);
}

bool isSpan(const QString &key)
{
    return key.compare(u"colspan", Qt::CaseInsensitive) == 0 || key.compare(u"rowspan", Qt::CaseInsensitive) == 0;
}

/// The tag written out again in the one plain form that the engine reads as this tokenizer did.
QString written(const Token &tag)
{
    if (tag.closing)
        return "</" + tag.name + '>';
    QString out = '<' + tag.name;
    for (const auto &[key, value] : tag.attributes) {
        if (!isAttributeName(key))
            continue;
        out += ' ' + key;
        if (isSpan(key))
            out += "=\"" + boundedSpan(value) + '"';
        else if (value)
            out += "=\"" + QString(*value).replace(u'"', u"&quot;"_qs) + '"';
    }
    return out + (tag.selfClosing ? "/>" : ">");
}

/// A text as written, but a '<' that begins no tag, which is a character of its own.
QString written(QStringView text)
{
    return text == u"<" ? u"&lt;"_qs : text.toString();
}

int spanOf(const Token &tag, QStringView which)
{
    for (const auto &[key, value] : tag.attributes) {
        if (key.compare(which, Qt::CaseInsensitive) == 0)
            return boundedSpan(value).toInt();
    }
    return 1;
}

/// The grid that the engine builds for one table, at least as large as it is: the rows, the widest row, and every
/// cell that reaches down from rows above counted in each row below it.
struct Grid {
    qint64 rows = 0;
    qint64 rowsBelow = 0;  ///< That the spans of the rows so far reach past the last row.
    qint64 columns = 0;
    qint64 inRow = 0;
    qint64 reachingDown = 0;  ///< Columns of cells that span more than one row.
    qint64 layouts = 1;       ///< How often the table is laid out: twice for each table around it.

    void row()
    {
        ++rows;
        rowsBelow = std::max<qint64>(rowsBelow - 1, 0);
        inRow = 0;
    }
    void cell(int columnSpan, int rowSpan)
    {
        if (rows == 0)
            row();
        inRow += columnSpan;
        columns = std::max(columns, inRow + reachingDown);
        if (rowSpan > 1) {
            reachingDown += columnSpan;
            rowsBelow = std::max<qint64>(rowsBelow, rowSpan - 1);
        }
    }
    /// The cells laid out, each time that the table is.
    qint64 cost() const { return (rows + rowsBelow) * columns * layouts; }
};

/// Whether the element's contents never show: what a template holds, and what the engine hides itself.
bool showsNothing(const QString &name)
{
    return name == u"template" || name == u"script" || name == u"style" || name == u"title";
}

bool isVoid(const QString &name)
{
    static const QStringList voids{u"br"_qs,     u"img"_qs,   u"hr"_qs,    u"meta"_qs, u"link"_qs,
                                   u"input"_qs,  u"col"_qs,   u"area"_qs,  u"base"_qs, u"wbr"_qs,
                                   u"source"_qs, u"param"_qs, u"embed"_qs, u"track"_qs};
    return voids.contains(name);
}

/// What the engine pays to read the HTML and lay it out, counted tag by tag as it nests them, never less than it
/// pays: where it may close elements that were left open, only those that it surely closes are closed here.
class Cost {
public:
    void open(const Token &tag)
    {
        ++m_elements;
        if (tag.name == u"td" || tag.name == u"th") {
            closeUpTo({u"tr"_qs}, {u"table"_qs});
            if (Grid *table = innermostTable())
                table->cell(spanOf(tag, u"colspan"), spanOf(tag, u"rowspan"));
        } else if (tag.name == u"tr") {
            closeUpTo({u"table"_qs, u"thead"_qs, u"tbody"_qs, u"tfoot"_qs}, {});
            if (Grid *table = innermostTable())
                table->row();
        } else if ((tag.name == u"p" || tag.name == u"li") && !m_open.empty() && m_open.back().name == tag.name) {
            pop();
        }
        if (tag.selfClosing || isVoid(tag.name))
            return;
        Open element{tag.name};
        if (tag.name == u"table") {
            element.table = Grid{};
            element.table->layouts = qint64(1) << std::min(m_tables, 40);
            ++m_tables;
            m_deepestTables = std::max(m_deepestTables, m_tables);
        }
        m_open.push_back(std::move(element));
        m_deepest = std::max<qint64>(m_deepest, std::ssize(m_open));
    }

    void close(const Token &tag)
    {
        const auto found = std::ranges::find(m_open.rbegin(), m_open.rend(), tag.name, &Open::name);
        if (found == m_open.rend())
            return;
        const auto remaining = std::distance(found, m_open.rend()) - 1;
        while (std::ssize(m_open) > remaining)
            pop();
    }

    /// The text of a style sheet: each of its selectors is tried on every element, and up through those around it.
    void styleSheet(QStringView text)
    {
        m_styleSheet += text.size();
        m_selectors += text.count(u'{') + text.count(u',');
        m_siblingSelectors = m_siblingSelectors || text.contains(u'+') || text.contains(u'~');
    }

    bool withinBounds() const
    {
        qint64 cells = m_cells;
        for (const Open &element : m_open)
            cells += element.table ? element.table->cost() : 0;
        const qint64 tries = m_selectors * m_elements;
        const qint64 walk = m_siblingSelectors ? std::max<qint64>(m_deepest, m_elements) : m_deepest;
        return m_elements <= richtext::maximumElements && m_deepestTables <= richtext::maximumTableNesting &&
               cells <= richtext::maximumTableCells && m_styleSheet <= richtext::maximumStyleSheet &&
               tries <= richtext::maximumSelectorTries && tries * walk <= richtext::maximumSelectorSteps;
    }

private:
    struct Open {
        QString name;
        std::optional<Grid> table;
    };

    Grid *innermostTable()
    {
        const auto found = std::ranges::find_if(m_open.rbegin(), m_open.rend(),
                                                [](const Open &element) { return element.table.has_value(); });
        return found == m_open.rend() ? nullptr : &*found->table;
    }

    /// Closes what is open inside the innermost of `context`, unless one of `boundaries` comes first.
    void closeUpTo(const QStringList &context, const QStringList &boundaries)
    {
        for (auto at = std::ssize(m_open) - 1; at >= 0; --at) {
            if (boundaries.contains(m_open[at].name))
                return;
            if (context.contains(m_open[at].name)) {
                while (std::ssize(m_open) > at + 1)
                    pop();
                return;
            }
        }
    }

    void pop()
    {
        if (m_open.back().table) {
            m_cells += m_open.back().table->cost();
            --m_tables;
        }
        m_open.pop_back();
    }

    std::vector<Open> m_open;  // Innermost last.
    qint64 m_elements = 0;
    qint64 m_deepest = 0;
    int m_tables = 0;
    int m_deepestTables = 0;
    qint64 m_cells = 0;  // Of the tables closed.
    qsizetype m_styleSheet = 0;
    qint64 m_selectors = 0;
    bool m_siblingSelectors = false;
};

/// Tokens inside a template, up to its end: a browser keeps them for scripts and never shows them.
void skipTemplate(Tokenizer &tokens)
{
    int depth = 1;
    while (depth > 0 && !tokens.atEnd()) {
        const Token token = tokens.next();
        if (token.kind == Token::tag && token.name == u"template" && !token.selfClosing)
            depth += token.closing ? -1 : 1;
    }
}

}  // namespace

std::optional<QString> boundedRichText(const QString &html)
{
    QString out;
    out.reserve(html.size());
    Cost cost;
    int inStyle = 0;
    Tokenizer tokens(html);
    while (!tokens.atEnd()) {
        const Token token = tokens.next();
        if (token.kind == Token::text) {
            out += written(token.source);
            if (inStyle > 0)
                cost.styleSheet(token.source);
            continue;
        }
        if (token.kind == Token::nothing || token.name == u"template") {
            if (token.name == u"template" && !token.closing && !token.selfClosing)
                skipTemplate(tokens);
            continue;
        }
        out += written(token);
        if (token.name == u"style" && !token.selfClosing)
            inStyle = std::max(inStyle + (token.closing ? -1 : 1), 0);
        if (token.closing)
            cost.close(token);
        else
            cost.open(token);
        if (!cost.withinBounds())
            return std::nullopt;
    }
    return cost.withinBounds() ? std::optional(out) : std::nullopt;
}

QString plainRichText(const QString &html)
{
    static const QStringList breaking{u"br"_qs,  u"p"_qs,          u"div"_qs, u"li"_qs, u"tr"_qs, u"table"_qs, u"ul"_qs,
                                      u"ol"_qs,  u"h1"_qs,         u"h2"_qs,  u"h3"_qs, u"h4"_qs, u"h5"_qs,    u"h6"_qs,
                                      u"pre"_qs, u"blockquote"_qs, u"hr"_qs,  u"dt"_qs, u"dd"_qs};
    QString out;
    Tokenizer tokens(html);
    while (!tokens.atEnd()) {
        const Token token = tokens.next();
        if (token.kind == Token::text) {
            out += written(token.source);
        } else if (token.kind == Token::tag && !token.closing && !token.selfClosing && showsNothing(token.name)) {
            // To its end, whatever it holds.
            const QString name = token.name;
            while (!tokens.atEnd()) {
                const Token inside = tokens.next();
                if (inside.kind == Token::tag && inside.closing && inside.name == name)
                    break;
            }
        } else if (token.kind == Token::tag && breaking.contains(token.name) &&
                   (token.closing || token.name == u"br" || token.name == u"hr")) {
            out += u"<br>";
        } else if (token.kind == Token::tag && (token.name == u"td" || token.name == u"th") && !token.closing) {
            out += ' ';
        }
    }
    return out;
}

}  // namespace kivra
