#include "ui/forms/read_only_lists/stock_list_form.h"

#include "ui/forms/choice_lists/choice_row.h"
#include "ui/forms/read_only_lists/stock_columns.h"
#include "ui/kit/button.h"
#include "ui/kit/image_view.h"
#include "ui/kit/label.h"

#include <QBoxLayout>

namespace kivra {

using answer::orEmpty;

namespace {
bool isPopularShare(const DorvelContent &content)
{
    return orEmpty(content.widget).contains("PopularShare");
}

/// Sets columns side by side at their shares of the width, each at least as wide as its heading needs.
void addColumns(QHBoxLayout *line, const QList<QWidget *> &columns, const QList<double> &shares,
                const QList<int> &least)
{
    for (qsizetype index = 0; index < columns.size(); ++index) {
        columns[index]->setMinimumWidth(least.value(index));
        line->addWidget(columns[index], qRound(shares.value(index, 0.3) * 1000));
    }
}
}  // namespace

StockListForm::StockListForm(ViewType viewType) : FormController(std::move(viewType))
{
    m_rows = content()
                 .arrangedDataList(stockKeys(content().widget), DorvelContent::unsorted, true)
                 .value_or(QList<DorvelDataList>());
}

bool StockListForm::hasQuantity() const
{
    return !m_rows.isEmpty() && m_rows.first().stockQty.has_value();
}

FormChrome StockListForm::chrome() const
{
    FormChrome chrome;
    chrome.title = orEmpty(content().title);
    chrome.submitEnabled = false;
    return chrome;
}

void StockListForm::buildRows(QVBoxLayout *rows, QWidget *)
{
    m_layout = new QVBoxLayout;
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    rows->addLayout(m_layout);
    rebuild();
}

void StockListForm::sortBy(int column)
{
    const std::optional<QString> &widget = content().widget;
    // The three columns of a list without quantities sort by name, price and change.
    const bool skipsQuantity = stockListOf(widget) == StockList::regular52Query && !hasQuantity();
    const int key = skipsQuantity ? QList<int>{0, 2, 3}.value(column, column) : column;
    m_sortColumn = column;
    m_isIncrease = !m_isIncrease;
    m_rows = content().arrangedDataList(stockKeys(widget), key, m_isIncrease).value_or(QList<DorvelDataList>());
    rebuild();
}

void StockListForm::rebuild()
{
    clearRows(m_layout);
    const DorvelContent &c = content();
    const bool popular = isPopularShare(c);
    const QList<double> shares = stockColumnShares(c.widget, hasQuantity());
    const QStringList titles = stockTitles(c.widget, hasQuantity());
    if (titles.isEmpty())
        return;

    auto *header = new Box(palette::blueGrey);
    header->setMinimumHeight(popular ? 48 : 34);
    auto *headerLine = new QHBoxLayout(header);
    headerLine->setContentsMargins(60, 0, 16, 0);
    QList<QWidget *> titleViews;
    QList<int> least;
    for (int index = 0; index < titles.size(); ++index) {
        auto *title = new Button(titles[index]);
        title->setTitleFont(fonts::kivraFont(fonts::KivraFont::regular, 13));
        title->setLook({palette::white});
        title->setTitleLines(0);
        title->setImageSpacing(0);  // The arrow's artwork keeps a margin of its own beside the heading.
        title->setFocusPolicy(Qt::StrongFocus);
        const bool sorted = index == m_sortColumn;
        // Only the sorted column shows its arrow, turned over while the order runs downwards.
        if (sorted)
            title->setImage(Image::named(m_isIncrease ? "chevron_up" : "chevron_down").tinted(palette::white));
        title->setAccessibleDescription(sorted ? (m_isIncrease ? "由小到大" : "由大到小") : "排序");
        title->addTouchUpInside([this, index] { sortBy(index); });
        // A heading stays on one line beside its arrow on the narrowest phone: its column, and the values below
        // it, take the room that it needs from the other columns.
        least << title->sizeHint().width();
        titleViews << title;
    }
    addColumns(headerLine, titleViews, shares, least);
    m_layout->addWidget(header);

    for (const DorvelDataList &stock : m_rows) {
        auto *row = new ChoiceRow(ChoiceRow::Mark::radio);
        row->centreMark();  // Its columns stand centred in the row: the radio button with them.
        row->setMinimumHeight(popular ? 82 : 60);
        row->layout()->setContentsMargins(24, 8, 16, 8);
        auto *line = new QHBoxLayout;
        QList<QWidget *> columns;
        QStringList spoken;
        for (const TextInputMode &mode : stockColumns(stock, c.widget)) {
            auto *label = new Label;
            label->setAttributeText(mode);
            columns << label;
            spoken << mode.text().simplified();
        }
        addColumns(line, columns, shares, least);
        row->body()->addLayout(line);
        row->setAccessibleName(spoken.join(" "));
        row->setChosen(stock.identifierKey.value == m_chosenKey);
        const QString key = stock.identifierKey.value;
        row->addTouchUpInside([this, key] {
            m_chosenKey = key;
            rebuild();
        });
        m_layout->addWidget(row);
        m_layout->addWidget(separatorLine());
    }
}

QStringList StockListForm::shownNames() const
{
    QStringList names;
    for (const DorvelDataList &stock : m_rows) {
        const QList<TextInputMode> columns = stockColumns(stock, content().widget);
        names << (columns.isEmpty() ? QString() : columns.first().text().section('\n', 0, 0));
    }
    return names;
}

const FormFamily stockListsFamily{{FormKind::PopularStock}, makeForm<StockListForm>};

}  // namespace kivra
