#pragma once

#include "ui/kit/button.h"

class QBoxLayout;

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

    bool isChosen() const { return m_isChosen; }
    void setChosen(bool chosen);
    void setUsable(bool usable);

private:
    Mark m_mark;
    ImageView *m_markView = nullptr;
    QBoxLayout *m_body;
    bool m_isChosen = false;
};

/// The thin line between two rows.
QWidget *separatorLine();

/// The grey row at the top of a list that names what the rows below show.
QWidget *listTitleRow(const QStringList &titles);

}  // namespace kivra
