#pragma once

#include "ui/kit/button.h"

class QBoxLayout;
class QLayout;

namespace kivra {

class ImageView;

/// A row of a list form with a radio or check mark before its texts. It can be chosen by a tap, Space or Return
/// only when it is usable.
class ChoiceRow : public Button {
public:
    enum class Mark { radio, checkBox, none };

    explicit ChoiceRow(Mark mark, QWidget *parent = nullptr);

    /// The texts go here, beside the mark.
    QBoxLayout *body() const { return m_body; }
    /// The mark stands beside the body's first line; a row of one line of columns centres it with them.
    void centreMark();

    bool isChosen() const { return m_isChosen; }
    void setChosen(bool chosen);
    void setUsable(bool usable);

private:
    Mark m_mark;
    ImageView *m_markView = nullptr;
    QBoxLayout *m_body;
    bool m_isChosen = false;
};

/// Takes every row out of a layout that is filled afresh; the rows go at once from the screen, and later from memory.
void clearRows(QLayout *rows);

/// The thin line between two rows.
QWidget *separatorLine();

/// One column of a list: its share of the width, and how its heading and its values stand in it.
struct ListColumn {
    int stretch = 1;
    Qt::Alignment alignment = Qt::AlignLeft;
    int minimumWidth = 0;  ///< The room that the column's values keep whatever the screen, so its heading keeps it too.
};

/// The room between two columns, in the title row and in the rows below alike.
inline constexpr int listColumnGap = 8;
/// Where a list's columns begin, past a row's mark, and how far they end from the row's trailing edge.
inline constexpr int listLeadingInset = 60;
inline constexpr int listTrailingInset = 24;

/// The grey row at the top of a list that names what the rows below show. Given its columns, each heading stands
/// where the values below it stand.
QWidget *listTitleRow(const QStringList &titles, const QList<ListColumn> &columns = {});

}  // namespace kivra
