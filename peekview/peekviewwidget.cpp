#include "peekviewwidget.h"

#include "corekit/vunutils.h"
#include "widgetkit/qcustomlineedit.h"

#include <QFile>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegExpValidator>
#include <QVBoxLayout>

namespace {

// Three groups of 0 to 255, each with a dot, then a fourth without one. After "25" the validator
// refuses a "6", as no alternative takes 256, while "10.0.0" may stand as an unfinished entry. The
// two raw strings join into one pattern.
const char *const kAddressPattern = R"(\b(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.){3})"
                                    R"((?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\b)";

QLabel *makeLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedSize(90, 20);
    return label;
}

QCustomLineEdit *makeEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QCustomLineEdit(parent);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edit->setFixedSize(256, 26);
    return edit;
}

// With the fixed widths of makeLabel and makeEdit a row takes 34 + 90 + 6 + 256 = 386 of the
// form's 420 pixels, which leaves 34 on the right to match the left. The row has no parent until
// addLayout takes it.
QHBoxLayout *makeRow(QLabel *label, QWidget *edit)
{
    auto *row = new QHBoxLayout;
    row->setAlignment(Qt::AlignLeft);
    row->addSpacing(34);
    row->addWidget(label);
    row->addSpacing(6);
    row->addWidget(edit);
    return row;
}

} // namespace

PeekviewWidget::PeekviewWidget(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    QFile sheet(QStringLiteral(":/peekview/qss/peekviewwidget.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));
    setFixedSize(420, 260);

    m_ipLabel = makeLabel(tr("IP/Domain: "), this);
    m_ipEdit = makeEdit("ipEdit", this);
    m_ipEdit->setValidator(
        new QRegExpValidator(QRegExp(kAddressPattern, Qt::CaseSensitive, QRegExp::RegExp), this));

    m_portLabel = makeLabel(tr("Port: "), this);
    m_portEdit = makeEdit("portEdit", this);
    m_portEdit->setText("5900");
    m_portEdit->setValidator(new QIntValidator(0, 65535, this));

    m_passwordLabel = makeLabel(tr("Password: "), this);
    m_passwordEdit = makeEdit("passwordEdit", this);
    m_passwordEdit->setPlaceholderText(tr("Please input password"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_passwordEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_passwordEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_passwordEdit->setValidator(
        new QRegExpValidator(QRegExp(".{1,8}", Qt::CaseSensitive, QRegExp::RegExp), this));

    m_helpLabel = new QLabel(tr("Make sure VNC server is built and well configured.<br>Please "
                                "visit <a href='%1' style='color: #1cba77'>this guide</a> for "
                                "detail.")
                                 .arg(VunUtils::genQuorvelUrl(8)),
                             this);
    m_helpLabel->setObjectName("helpLabel");
    m_helpLabel->setOpenExternalLinks(true);
    m_helpLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_helpLabel->setFixedSize(350, 40);
    auto *helpRow = new QHBoxLayout;
    helpRow->addSpacing(34);
    helpRow->addWidget(m_helpLabel);

    auto *formColumn = new QVBoxLayout;
    formColumn->setAlignment(Qt::AlignLeft);
    formColumn->setSpacing(8);
    formColumn->addStretch();
    formColumn->addLayout(makeRow(m_ipLabel, m_ipEdit));
    formColumn->addLayout(makeRow(m_portLabel, m_portEdit));
    formColumn->addLayout(makeRow(m_passwordLabel, m_passwordEdit));
    formColumn->addSpacing(20);
    formColumn->addLayout(helpRow);
    formColumn->addStretch();

    m_btnConnect = new QPushButton(tr("Connect"), this);
    m_btnConnect->setObjectName("btnConnect");
    m_btnConnect->setFixedSize(100, 30);
    m_btnConnect->setDefault(true);
    m_btnConnect->setEnabled(false);

    m_btnCancel = new QPushButton(tr("Cancel"), this);
    m_btnCancel->setObjectName("btnCancel");
    m_btnCancel->setFixedSize(100, 30);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setAlignment(Qt::AlignCenter | Qt::AlignTop);
    buttonRow->addStretch();
    buttonRow->addWidget(m_btnConnect);
    buttonRow->addSpacing(14);
    buttonRow->addWidget(m_btnCancel);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch();
    outer->addLayout(formColumn);
    outer->addStretch();
    outer->addLayout(buttonRow);
    outer->addStretch();

    connect(m_btnConnect, &QPushButton::clicked, this, &PeekviewWidget::clickBtnConnect);
    connect(m_btnCancel, &QPushButton::clicked, this, &PeekviewWidget::clickBtnCancel);
    connect(m_ipEdit, &QLineEdit::textChanged, this, &PeekviewWidget::onTextChanged);
    connect(m_portEdit, &QLineEdit::textChanged, this, &PeekviewWidget::onTextChanged);
}

QString PeekviewWidget::ipText() const
{
    return m_ipEdit->text();
}

QString PeekviewWidget::portText() const
{
    return m_portEdit->text();
}

QString PeekviewWidget::passwordText() const
{
    return m_passwordEdit->text();
}

void PeekviewWidget::setValues(const QString &address, quint16 port, const QString &password)
{
    m_ipEdit->setText(address);
    m_portEdit->setText(QString::number(port));
    m_passwordEdit->setText(password);
}

void PeekviewWidget::onTextChanged()
{
    // Only what the validators accept as complete may be sent: an unfinished "10.0.0" is no
    // address, and a port the validator still allows while typing ("65536", "0") would
    // reach the sharing manager as 0, which means "stop".
    bool portOk = false;
    // toUInt yields 0 and a false portOk for an empty or non-numeric text, so no such text can
    // pass as a port.
    const uint port = m_portEdit->text().toUInt(&portOk, 10);
    const bool portAcceptable
        = m_portEdit->hasAcceptableInput() && portOk && port >= 1 && port <= 65535;
    m_btnConnect->setEnabled(m_ipEdit->hasAcceptableInput() && portAcceptable);
}

// Receives the keys its focused child left unhandled. click() does nothing on a disabled button,
// so Return with an incomplete address has no effect; accept() ends the event's way up to the
// dialog.
void PeekviewWidget::keyPressEvent(QKeyEvent *event)
{
    // Keys stay in the form: Escape must not reject the dialog behind the user's back, and
    // Return acts only through an enabled Connect.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        m_btnConnect->click();
    event->accept();
}
