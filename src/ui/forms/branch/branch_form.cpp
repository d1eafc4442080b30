/*
 * Asks for a city, an area and a branch, and keeps the three in m_answer, from which everything on
 * screen is redrawn. A tap on a field fills the list from choices(); the pick comes back as an
 * index, which is looked up by a fresh call to choices(), stored by choose() and shown by
 * refresh(). Both calls must therefore give the same order. submit() adds the intents to that same
 * record and sends it.
 */
#include "ui/forms/branch/branch_form.h"

#include "ui/forms/drop_down/drop_down_fields.h"
#include "ui/kit/button.h"
#include "ui/kit/text_field.h"

#include <QBoxLayout>

namespace kivra {

namespace P = TransferSendMsg::Parameters;
using answer::orEmpty;

namespace {
struct FieldText {
    const char *caption;
    const char *placeholder;
};
// Indexed by Field, so the entries must keep the order city, area, branch.
constexpr FieldText fieldTexts[] = {
    {"選擇縣市", "請選擇縣市"}, {"選擇地區", "請選擇地區"}, {"選取取卡分行", "請選取取卡分行"}};
}  // namespace

BranchForm::BranchForm(ViewType viewType) : FormController(std::move(viewType)) {}

FormChrome BranchForm::chrome() const
{
    FormChrome chrome;
    chrome.title = "請選擇取卡分行";
    // The branch alone decides. It can be picked with no city or area, as choices() then offers
    // the branches of every place.
    chrome.submitEnabled = !orEmpty(m_answer.branch).isEmpty();
    return chrome;
}

QList<BranchForm::Choice> BranchForm::choices(Field which) const
{
    const DorvelContent &c = content();
    QList<Choice> found;
    const QString city = orEmpty(m_answer.city);
    const QString area = orEmpty(m_answer.cityAndArea);
    switch (which) {
    case Field::city:
        for (const QString &name : c.cityList.value_or(QStringList()))
            found.append({name, name});
        break;
    case Field::area:
        for (const DorvelArea &entry : c.areaList.value_or(QList<DorvelArea>())) {
            // The title is the area alone, while the value is the joined city and area, which the
            // branch filter later seeks in addresses. Before a city is picked the list is empty.
            if (entry.cityAndArea && m_answer.city && entry.cityAndArea->contains(city))
                found.append({orEmpty(entry.area), *entry.cityAndArea});
        }
        break;
    case Field::branch:
        for (const DorvelBranch &entry : c.branchList.value_or(QList<DorvelBranch>())) {
            // With no address a branch can't be placed, so it is left out even when nothing
            // narrows the list.
            if (!entry.addr)
                continue;
            // The narrowest choice made so far decides: the area if there is one, else the city,
            // else no filter. After a new city the area is empty, so the branches of the whole
            // city are offered.
            const bool inPlace = !area.isEmpty()   ? entry.addr->contains(area)
                                 : !city.isEmpty() ? entry.addr->contains(city)
                                                   : true;
            if (inPlace)
                found.append({orEmpty(entry.branchName), orEmpty(entry.branchName)});
        }
        break;
    }
    return found;
}

void BranchForm::buildRows(QVBoxLayout *rows, QWidget *)
{
    m_fields = new DropDownFields(rows, this);
    for (const Field which : {Field::city, Field::area, Field::branch})
        rows->insertWidget(rows->count() - 1, m_fields->addField(fieldTexts[which].caption));
    connect(m_fields, &DropDownFields::tapped, this, [this](int field) {
        QStringList titles;
        for (const Choice &choice : choices(Field(field)))
            titles << choice.title;
        m_fields->toggle(field, titles, field == Field::branch, "搜尋分行");
    });
    // value() gives an empty Choice for an index out of range, which is stored as an empty value
    // and not read past the end.
    connect(m_fields, &DropDownFields::chosen, this,
            [this](int field, int index) { choose(Field(field), choices(Field(field)).value(index).value); });
    refresh();
}

Button *BranchForm::field(Field which) const
{
    return m_fields->field(which);
}

DropDownList *BranchForm::list() const
{
    return m_fields->list();
}

void BranchForm::choose(Field which, const QString &value)
{
    // A new city or area empties what depended on it.
    switch (which) {
    case Field::city:
        m_answer.city = value;
        m_answer.cityAndArea = QString();
        m_answer.branch = QString();
        break;
    case Field::area:
        m_answer.cityAndArea = value;
        m_answer.branch = QString();
        break;
    case Field::branch:
        m_answer.branch = value;
        break;
    }
    refresh();
}

void BranchForm::refresh()
{
    // Also in Field order, as it is indexed by Field below.
    const QList<std::optional<QString>> values{m_answer.city, m_answer.cityAndArea, m_answer.branch};
    for (const Field which : {Field::city, Field::area, Field::branch}) {
        QString shown;
        for (const Choice &choice : choices(which)) {
            // Looks the title up by the stored value, since an area's two texts differ. A value
            // that is no longer among the choices leaves the shown text empty.
            if (values[which] && choice.value == *values[which]) {
                shown = choice.title;
                break;
            }
        }
        setDropDownChoice(m_fields->field(which), fieldTexts[which].caption, shown, fieldTexts[which].placeholder);
    }
    // A choice can fill or empty the branch, and with it change submitEnabled.
    emit chromeChanged();
}

std::optional<FormAnswer> BranchForm::submit()
{
    const DorvelContent &c = content();
    m_answer.intent = orEmpty(c.intent);
    m_answer.secondBotIntent = orEmpty(c.secondBotIntent);
    return FormAnswer::send(c.textMessage, SendMsgParamType::common(m_answer));
}

std::optional<FormAnswer> BranchForm::close(CloseButton)
{
    // Closing sends the two close intents alone; what was picked so far stays behind.
    const DorvelContent &c = content();
    return FormAnswer::send(c.closeTextMessage, SendMsgParamType::common(P::CommonIntent{
                                                    orEmpty(c.closeIntent), orEmpty(c.closeSecondBotIntent)}));
}

const FormFamily branchFamily{{FormKind::SelectQXVBranch}, makeForm<BranchForm>};

}  // namespace kivra
