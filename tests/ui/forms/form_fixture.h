#pragma once

#include "support/window.h"
#include "ui/forms/custom_table_view.h"

namespace kivra::test {

/// The form record of a sample reply: its content item that names a widget.
DorvelContent formRecord(const QString &sample);

/// What would go on the wire for an answer: the body of the typed message, in session "S1".
QString wire(const FormAnswer &answer);

/// A chat-sized window with one form sheet open over it, and the answers that it gave.
class FormSheet : public Fixture {
public:
    CustomTableView *open(ViewType viewType);
    CustomTableView *open(ViewType::Kind kind, const QString &sample)
    {
        return open(ViewType::of(kind, formRecord(sample)));
    }

    /// The one answer so far, on the wire; fails when there is not exactly one.
    QString onlyWire() const;

    std::unique_ptr<QWidget> window = makeWindow();
    CustomTableView *sheet = nullptr;
    QList<FormAnswer> answers;
};

}  // namespace kivra::test
