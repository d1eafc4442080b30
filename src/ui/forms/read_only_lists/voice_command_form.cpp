/*
 * Shows groups of voice commands that fold and unfold, each with a header row and a menu of links.
 * The constructor puts the groups in order, buildRows makes their widgets once, and later taps on
 * a header only change the group's open flag and refresh those widgets. Choosing a link ends in an
 * answerReady signal, after opening the address if the link carries one, while the close button
 * answers through close.
 */
#include "ui/forms/read_only_lists/voice_command_form.h"

#include "platform/platform.h"
#include "ui/forms/choice_lists/choice_row.h"
#include "ui/forms/read_only_lists/read_only_list_form.h"
#include "ui/input/kivra_menu_view.h"
#include "ui/kit/image_view.h"
#include "ui/kit/label.h"
#include "ui/kit/screen.h"

#include <QBoxLayout>

namespace kivra {

namespace P = TransferSendMsg::Parameters;
using answer::orEmpty;

VoiceCommandForm::VoiceCommandForm(ViewType viewType) : FormController(std::move(viewType))
{
    // Section s shows the first group numbered s + 1; a group without a number is not shown.
    const QList<MenuDataList> groups = content().menuDataList.value_or(QList<MenuDataList>());
    // Groups numbered 3, 1, 2 come out as 1, 2, 3. The numbers sought end at the count of groups,
    // so of three groups numbered 1, 2 and 5 the last is dropped, and of two groups with the same
    // number only the first is kept.
    for (qsizetype section = 0; section < groups.size(); ++section) {
        const auto group =
            std::ranges::find_if(groups, [&](const MenuDataList &item) { return item.typeSeq == section + 1; });
        if (group != groups.end())
            m_groups << *group;
    }
}

bool VoiceCommandForm::isOpen(int group) const
{
    // value() returns a default-built group for an index outside the list, where the index
    // operator would require a valid one.
    return m_groups.value(group).isOpen.value_or(true);
}

FormChrome VoiceCommandForm::chrome() const
{
    FormChrome chrome;
    chrome.title = "語音指令";
    chrome.submitTitle.reset();
    chrome.bottomHeight = 0;
    chrome.tableHeight = VoiceCommandLayout::Height::table();
    return chrome;
}

void VoiceCommandForm::buildRows(QVBoxLayout *rows, QWidget *)
{
    const int width = screen::width();
    for (int index = 0; index < m_groups.size(); ++index) {
        const MenuDataList &group = m_groups[index];
        auto *header = new ChoiceRow(ChoiceRow::Mark::none);
        header->setFixedHeight(VoiceCommandLayout::Height::header);
        header->body()->addWidget(new Label(orEmpty(group.type), fonts::bodyM()));
        auto *arrow = new ImageView;
        arrow->setFixedSize(20, 20);
        // Mouse events pass through the arrow to the header beneath, so a tap on the arrow folds
        // the group as well.
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        header->layout()->addWidget(arrow);
        header->setAccessibleName(orEmpty(group.type));
        rows->addWidget(header);

        const QMargins insets = VoiceCommandLayout::EdgeInsets::cell;
        // The menu gets the screen's width less both side insets: a width of 375 with 16 on each
        // side would leave 343. The row's layout adds the same insets again as margins, so the two
        // must change together.
        const QSize cell(width - insets.left() - insets.right(), qRound(group.listHeight()));
        auto *menu = new KivraMenuView(MenuType::showcase(
            MenuType::OnFloating{cell}, MenuType::Custom{group.linkList.value_or(QList<DorvelLinkList>())}));
        menu->setFixedHeight(cell.height());
        auto *menuRow = new QWidget;
        auto *menuLayout = new QHBoxLayout(menuRow);
        menuLayout->setContentsMargins(insets.left(), 0, insets.right(), 0);
        menuLayout->addWidget(menu);
        rows->addWidget(menuRow);
        QWidget *line = separatorLine();
        rows->addWidget(line);
        connect(menu, &KivraMenuView::didSelectLinkList, this, [this](const DorvelLinkList &link) {
            // An address is opened, not sent; only the web's, through the one opener.
            if (link.lAction == 4) {
                // A refused address is not opened, but the form still closes plainly below.
                if (const std::optional<QUrl> address = mapAddress(link.lUrl.value_or(QString())))
                    platform().opener->open(*address);
                emit answerReady(FormAnswer::plainClose());
                return;
            }
            emit answerReady(FormAnswer::command(link));
        });

        // The lambda is copied into the tap handler and outlives this loop, so it captures the
        // index and widget pointers by value and reads the flag anew on each call. The separator
        // shows only under a folded group.
        auto show = [this, index, menuRow, arrow, header, line] {
            const bool open = isOpen(index);
            menuRow->setVisible(open);
            arrow->setImage(Image::named(open ? "arrow_black_up" : "arrow_black_down"));
            header->setAccessibleDescription(open ? "已展開" : "已收合");
            line->setVisible(!open);
        };
        // Runs after menuRow and line were added to rows, because Qt shows a widget without a
        // parent as a window of its own.
        show();
        header->addTouchUpInside([this, index, show] {
            // An absent flag counts as open, so the first tap folds the group.
            m_groups[index].isOpen = !isOpen(index);
            show();
        });
    }
}

std::optional<FormAnswer> VoiceCommandForm::close(CloseButton)
{
    const DorvelContent &c = content();
    // Only the second intent decides whether a message is sent; an absent closeIntent goes out as
    // empty text. Passing this test also proves that closeSecondBotIntent holds a value, which the
    // dereference below relies on.
    if (orEmpty(c.closeSecondBotIntent).isEmpty())
        return FormAnswer::plainClose();
    return FormAnswer::send(c.closeTextMessage,
                            SendMsgParamType::sendVoiceCommandClose(
                                P::VoiceCommand{orEmpty(c.closeIntent), *c.closeSecondBotIntent, c.closePassing()}));
}

const FormFamily voiceCommandsFamily{{FormKind::VoiceCommand}, makeForm<VoiceCommandForm>};

}  // namespace kivra
