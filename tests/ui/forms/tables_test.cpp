#include "conversation/dispatch_plan.h"
#include "form_fixture.h"
#include "support/paths.h"
#include "ui/forms/form_controller.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kivra::test {
namespace {

/// Every form kind, counted from the first until a value that names none.
QList<FormKind> everyFormKind()
{
    QList<FormKind> kinds;
    for (int value = 0; !formKindName(static_cast<FormKind>(value)).empty(); ++value)
        kinds.append(static_cast<FormKind>(value));
    return kinds;
}

/// A kind that no family shows builds, opens nothing and says so only in the console; two families that name one
/// kind leave the second's controller unused.
TEST(FormTables, EveryFormKindIsShownByExactlyOneFamily)
{
    const QList<FormKind> kinds = everyFormKind();
    for (const FormKind kind : kinds) {
        const auto count = std::ranges::count_if(formFamilies(), [&](const FormFamily *family) {
            return std::ranges::find(family->kinds, kind) != family->kinds.end();
        });
        EXPECT_EQ(count, 1) << "form kind " << formKindName(kind) << " is shown by " << count << " families";
    }
    EXPECT_GE(kinds.size(), 29);
}

/// Each widget that the samples send opens a form that a family shows, or a step of the chat: never the line that
/// says a widget is not handled.
TEST(FormTables, EveryWidgetOfTheSampleRepliesOpensAFormThatAFamilyShowsOrAStepOfTheChat)
{
    const QDir folder(sourcePath("demo/replies"));
    int widgets = 0;
    for (const QString &file : folder.entryList({"mock_*.json"})) {
        QFile source(folder.filePath(file));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << file.toStdString();
        for (const QJsonValue item : QJsonDocument::fromJson(source.readAll())["content"].toArray()) {
            const QString widget = item["widget"].toString();
            if (widget.isEmpty())
                continue;
            ++widgets;
            GenericContent envelope;
            envelope.genericContent = {json::decode<DorvelContent>(item)};
            const DispatchPlan plan = planDispatch(envelope, true, true, QDateTime::currentDateTime());
            for (const DispatchEffect &effect : plan.effects) {
                if (const auto *row = std::get_if<RowPlan>(&effect)) {
                    EXPECT_FALSE(row->text.startsWith("widget: "))
                        << "widget " << widget.toStdString() << " of " << file.toStdString() << " opens nothing";
                }
            }
            if (const FormKindRow *row = formKindOf(widget)) {
                EXPECT_TRUE(familyOf(row->kind)) << "widget " << widget.toStdString() << " opens the form kind "
                                                 << formKindName(row->kind) << ", which no family shows";
            }
        }
    }
    EXPECT_GE(widgets, 30);
}

class FormTablesSheet : public FormSheet {};

/// A sheet that does not open ends its test as a failure that names the kind; it does not crash the program.
TEST_F(FormTablesSheet, AKindThatNoFamilyShowsEndsItsTestAsAFailureThatNamesIt)
{
    try {
        open(ViewType::of(static_cast<FormKind>(everyFormKind().size()), {}));
        ADD_FAILURE() << "a sheet opened for a kind that does not exist";
    } catch (const MissingSheet &missing) {
        EXPECT_THAT(missing.what(), testing::HasSubstr("no family of forms shows it"));
    }
}

}  // namespace
}  // namespace kivra::test
