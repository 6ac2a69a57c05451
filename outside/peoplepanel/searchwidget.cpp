#include "peoplepanel/searchwidget.h"

#include "journal.h"
#include "peopleengine.h"
#include "standinnotice.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

// Shown in the pop-up in place of the tree when nothing matches; a class of its own so that
// pages can style it by name.
class SearchBlankWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SearchBlankWidget(QWidget *parent)
        : QWidget(parent)
    {
        // A QWidget subclass needs this to paint a background given by a style sheet.
        setAttribute(Qt::WA_StyledBackground);
        auto *label = new QLabel(tr("No contacts found"), this);
        label->setObjectName("blankLabel");
        label->setStyleSheet("color:#999999;font-size:13px;background:transparent;border:none;");
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(label, 0, Qt::AlignHCenter | Qt::AlignTop);
    }
};

SearchWidget::SearchWidget(QWidget *parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_popup(new QWidget(this))
    , m_tree(new QTreeWidget(m_popup))
    , m_blank(new SearchBlankWidget(m_popup))
{
    Journal::record("SearchWidget.create");
    setObjectName("SearchWidget");
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(60);
    setStyleSheet("QWidget#SearchWidget{background:#FFFFFF;border-bottom:1px solid #EEEEEE;}"
                  "QLineEdit#searchEdit{background:#F5F6F8;border:1px solid #E4E6EA;"
                  "border-radius:15px;padding:0 12px;font-size:13px;color:#333333;}");
    m_edit->setObjectName("searchEdit");
    m_edit->setPlaceholderText(tr("Search contacts"));
    m_edit->setFixedHeight(30);
    // The clear button shows only while there is text. Making it looks its picture up in
    // the desktop's icon theme, a search through the theme's folders, so it is made with
    // the first text rather than with the page.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!text.isEmpty() && !m_edit->isClearButtonEnabled())
            m_edit->setClearButtonEnabled(true);
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 15, 15, 15);
    layout->addWidget(m_edit);

    m_popup->setObjectName("popupWidget");
    m_popup->setAttribute(Qt::WA_StyledBackground);
    m_popup->hide();
    m_tree->setObjectName("searchTree");
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setColumnCount(1);
    // Only the rows: the page that holds the pop-up styles its background and borders.
    m_tree->setStyleSheet("QTreeView::item{height:40px;padding-left:20px;color:#333333;"
                          "font-size:13px;}");
    auto *popupLayout = new QVBoxLayout(m_popup);
    popupLayout->setContentsMargins(0, 0, 0, 0);
    popupLayout->setSpacing(0);
    popupLayout->addWidget(m_tree);
    popupLayout->addWidget(m_blank);

    connect(m_edit, &QLineEdit::textChanged, this, &SearchWidget::search);
    // A found contact opens its chat in the chat library, which the offline demo does not
    // have: a notice names the contact instead.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        Journal::record("SearchWidget.openContact", { item->text(0), item->toolTip(0) });
        showStandInNotice(this, tr("Contact"),
                          tr("The chat with %1 (number %2) would open here.")
                              .arg(item->text(0), item->toolTip(0)));
    });
}

SearchWidget::~SearchWidget()
{
    // Once handed to the refer widget the pop-up is not our child any more.
    delete m_popup;
}

void SearchWidget::setReferWidget(QWidget *widget)
{
    Journal::record("SearchWidget.setReferWidget", { widget ? widget->objectName() : QString() });
    // Stops watching the previous widget before the new one takes its place.
    if (m_refer)
        m_refer->removeEventFilter(this);
    m_refer = widget;
    if (!m_popup)
        return;
    // Beside the refer widget if it has a parent, inside it if it has none, and back in this
    // widget when null is given.
    QWidget *host = widget ? widget->parentWidget() : nullptr;
    m_popup->setParent(host ? host : widget ? widget : this);
    m_popup->hide();
    if (widget)
        widget->installEventFilter(this);
    // Text typed before the refer widget was set gets its results now.
    search(m_edit->text());
}

void SearchWidget::clear()
{
    Journal::record("SearchWidget.clear");
    // Clearing a filled field already runs search() through textChanged; the hide below also
    // covers a field that was empty.
    m_edit->clear();
    if (m_popup)
        m_popup->hide();
}

bool SearchWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Just realigns and does not consume the event, so the refer widget still handles its own move
    // or resize.
    if (watched == m_refer && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placePopup();
    return QWidget::eventFilter(watched, event);
}

void SearchWidget::search(const QString &text)
{
    if (!m_popup)
        return;
    const QString needle = text.trimmed();
    // An empty needle would match every contact, so it closes the pop-up instead.
    if (needle.isEmpty() || !m_refer) {
        m_popup->hide();
        m_tree->clear();
        return;
    }
    m_tree->clear();
    const auto records = VunEngine::ContactsEngine::instance()->allClusterInfos();
    for (const auto &record : qAsConst(records)) {
        const QString number = QString::number(record->id().id);
        // Matches part of the name in either case, or part of the number: "003" finds 20003.
        if (!record->name().contains(needle, Qt::CaseInsensitive) && !number.contains(needle))
            continue;
        auto *item = new QTreeWidgetItem(m_tree, { record->name() });
        // The row carries the full id, since names need not be unique.
        item->setData(0, Qt::UserRole, QVariant::fromValue(record->id()));
        item->setToolTip(0, number);
    }
    const bool found = m_tree->topLevelItemCount() > 0;
    // Exactly one of the two is visible, and it fills the pop-up's layout.
    m_tree->setVisible(found);
    m_blank->setVisible(!found);
    // Placed before it is shown, so it does not appear at its old position; raise() then puts it
    // above its siblings.
    placePopup();
    m_popup->show();
    m_popup->raise();
}

void SearchWidget::placePopup()
{
    if (!m_popup || !m_refer)
        return;
    // As a child of the refer widget it just covers it, starting at (0, 0).
    if (m_popup->parentWidget() == m_refer) {
        m_popup->setGeometry(m_refer->rect());
        return;
    }
    // Through global coordinates: the refer widget may have been moved into another parent
    // (a layout) since it was given.
    const QPoint topLeft = m_popup->parentWidget()->mapFromGlobal(m_refer->mapToGlobal(QPoint()));
    // With the refer widget at (300, 200) on the screen and the parent at (100, 150), the pop-up
    // goes to (200, 50) with the refer widget's size.
    m_popup->setGeometry(QRect(topLeft, m_refer->size()));
}

#include "searchwidget.moc"
