#pragma once

#include "conversation/chat_history.h"
#include "conversation/chat_session.h"
#include "conversation/form_services.h"
#include "conversation/transfer_channel.h"
#include "support/bank_fixture.h"
#include "support/window.h"
#include "ui/forms/custom_table_view.h"

#include <QSignalSpy>

#include <stdexcept>
#include <string>

namespace kivra::test {

/// The form record of a sample reply: its content item that names a widget.
DorvelContent formRecord(const QString &sample);

/// A notice form of a sample, measured as the chat screen hands it over.
ViewType noticeForm(ViewType::Kind kind, const QString &sample);
/// A board of the sample's notices, each measured.
ViewType noticeBoard(const QString &sample);

/// What would go on the wire for an answer: the body of the typed message, in session "S1".
QString wire(const FormAnswer &answer);

/// Ends a test whose sheet is missing, as a failure that names what is missing: the steps after it would reach
/// into the sheet. Google Test reports it as a failure of the test, and the other tests go on.
struct MissingSheet : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A chat-sized window with one form sheet open over it, and the answers that it gave.
template <class World>
class FormSheetIn : public World {
public:
    /// Ends the test when no sheet opens.
    CustomTableView *open(ViewType viewType, FormServices *services = nullptr)
    {
        const std::string kind(formKindName(viewType.kind));
        sheet = CustomTableView::open(window.get(), std::move(viewType), services);
        if (!sheet)
            throw MissingSheet("no sheet opens for the form kind " + kind + ": no family of forms shows it");
        QObject::connect(sheet, &CustomTableView::answered, [this](const FormAnswer &answer) { answers << answer; });
        this->advance(std::chrono::seconds(1));
        return sheet;
    }
    CustomTableView *open(ViewType::Kind kind, const QString &sample, FormServices *services = nullptr)
    {
        return open(ViewType::of(kind, formRecord(sample)), services);
    }

    /// The one answer so far, on the wire; fails when there is not exactly one.
    QString onlyWire() const
    {
        EXPECT_EQ(answers.size(), 1);
        return answers.isEmpty() ? QString() : wire(answers.first());
    }

    std::unique_ptr<QWidget> window = makeWindow();
    CustomTableView *sheet = nullptr;
    QList<FormAnswer> answers;
};

using FormSheet = FormSheetIn<Fixture>;

/// A sheet whose requests go to the stand-in bank, in a started session.
class BankFormSheet : public FormSheetIn<BankFixture> {
public:
    BankFormSheet() { session.start(); }

    ChatSession session;
    ChatHistory history;
    TransferChannel channel{session, history};
    FormServices services{session, &channel};
};

/// A sheet of one family of forms, with that family's controller at hand. `Sheet` is `FormSheet` or `BankFormSheet`.
template <class Form, class Sheet = FormSheet>
class FormSheetOf : public Sheet {
public:
    /// Ends the test when the sheet shows no form of this family.
    Form *form() const
    {
        auto *form = qobject_cast<Form *>(this->sheet ? this->sheet->controller() : nullptr);
        if (!form)
            throw MissingSheet(std::string("the sheet shows no form of the family of ") +
                               Form::staticMetaObject.className());
        return form;
    }
};

}  // namespace kivra::test
