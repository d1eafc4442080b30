#include "ui/forms/branch/branch_form.h"

#include "ui/forms/drop_down/drop_down_list.h"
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
constexpr FieldText fieldTexts[] = {
    {"選擇縣市", "請選擇縣市"}, {"選擇地區", "請選擇地區"}, {"選取取卡分行", "請選取取卡分行"}};
}  // namespace

BranchForm::BranchForm(ViewType viewType) : FormController(std::move(viewType)) {}

FormChrome BranchForm::chrome() const
{
    FormChrome chrome;
    chrome.title = "請選擇取卡分行";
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
            if (entry.cityAndArea && m_answer.city && entry.cityAndArea->contains(city))
                found.append({orEmpty(entry.area), *entry.cityAndArea});
        }
        break;
    case Field::branch:
        for (const DorvelBranch &entry : c.branchList.value_or(QList<DorvelBranch>())) {
            if (!entry.addr)
                continue;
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
    m_layout = rows;
    m_list = new DropDownList;
    m_listHolder = new QWidget;
    auto *holder = new QVBoxLayout(m_listHolder);
    holder->setContentsMargins(24, 4, 24, 0);
    holder->addWidget(m_list, 0, Qt::AlignTop);
    m_listHolder->hide();
    for (const Field which : {Field::city, Field::area, Field::branch}) {
        Button *box = dropDownBox();
        m_fields << box;
        m_fieldRows << captioned(fieldTexts[which].caption, box);
        rows->addWidget(m_fieldRows.last());
        box->addTouchUpInside([this, which] { toggle(which); });
    }
    rows->addWidget(m_listHolder);
    connect(m_list, &DropDownList::chosen, this, [this](int index) {
        if (m_open)
            choose(*m_open, choices(*m_open).value(index).value);
    });
    connect(m_list, &DropDownList::dismissed, this, &BranchForm::closeList);
    refresh();
}

void BranchForm::toggle(Field which)
{
    const bool wasOpen = m_open == which;
    closeList();
    const QList<Choice> found = choices(which);
    if (wasOpen || found.isEmpty())
        return;
    QList<DropDownList::Item> items;
    for (const Choice &choice : found)
        items.append({choice.title, choice.title});
    m_list->setItems(items, which == Field::branch, "搜尋分行");
    m_layout->removeWidget(m_listHolder);
    m_layout->insertWidget(m_layout->indexOf(m_fieldRows[which]) + 1, m_listHolder);
    m_listHolder->show();
    m_open = which;
    m_list->focusFirst();
}

void BranchForm::closeList()
{
    if (!m_open)
        return;
    const Field was = *m_open;
    m_open.reset();
    m_listHolder->hide();
    m_fields[was]->setFocus();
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
    closeList();
    refresh();
}

void BranchForm::refresh()
{
    const QList<std::optional<QString>> values{m_answer.city, m_answer.cityAndArea, m_answer.branch};
    for (const Field which : {Field::city, Field::area, Field::branch}) {
        QString shown;
        for (const Choice &choice : choices(which)) {
            if (values[which] && choice.value == *values[which]) {
                shown = choice.title;
                break;
            }
        }
        setDropDownChoice(m_fields[which], fieldTexts[which].caption, shown, fieldTexts[which].placeholder);
    }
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
    const DorvelContent &c = content();
    return FormAnswer::send(c.closeTextMessage, SendMsgParamType::common(P::CommonIntent{
                                                    orEmpty(c.closeIntent), orEmpty(c.closeSecondBotIntent)}));
}

}  // namespace kivra
