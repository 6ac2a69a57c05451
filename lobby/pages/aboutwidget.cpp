#include "aboutwidget.h"

#include "corekit/vunsettings.h"
#include "corekit/vunutils.h"
#include "enginecore/coreengine.h"
#include "softwarewindowframe.h"
#include "widgetkit/movable.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel *linkLabel(const QString &format, const QString &url, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setOpenExternalLinks(true);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::RichText);
    label->setText(
        format.arg(QStringLiteral("#4C6DF2"), url.toHtmlEscaped(), text.toHtmlEscaped()));
    return label;
}

} // namespace

AboutWidget::AboutWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("aboutWidget");
    setWindowTitle(tr("About %1").arg(VunUtils::getAppTitle()));
    const SoftwareWindowFrame::Parts parts
        = SoftwareWindowFrame::build(this, QStringLiteral(":/im/qss/settings/aboutWidget.qss"));
    m_upWidget = parts.up;
    m_downWidget = parts.down;
    m_movable = new Movable(this, 2);
    m_movable->setMoveTriggerArea(SoftwareWindowFrame::kShadow + 30);
    buildLowerPart();
}

AboutWidget::~AboutWidget()
{
    m_movable->deleteLater();
}

void AboutWidget::buildLowerPart()
{
    auto *layout = new QVBoxLayout(m_downWidget);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(0);
    layout->addSpacing(20);
    auto *version = new QLabel(
        tr("Current Version: %1").arg(QCoreApplication::applicationVersion()), m_downWidget);
    version->setObjectName("versionLabel");
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    layout->addStretch();

    auto *links = new QHBoxLayout;
    links->setContentsMargins(0, 0, 0, 0);
    links->setSpacing(0);
    links->addSpacerItem(new QSpacerItem(120, 10, QSizePolicy::Minimum, QSizePolicy::Fixed));
    auto *website = linkLabel(QStringLiteral("<a style='color: %1; text-decoration: underline; "
                                             "font-size:14px;' href = \"%2\">%3</a>"),
                              VunUtils::getDomainUrl(false), tr("Official Website"), m_downWidget);
    website->setObjectName("websiteLabel");
    links->addWidget(website);
    links->addSpacing(20);
    auto *agreement = linkLabel(QStringLiteral("<a style='color: %1; text-decoration: "
                                               "underline;font-size:14px;' href = \"%2\">%3</a>"),
                                VunUtils::genQuorvelUrl(4), tr("User Agreement"), m_downWidget);
    agreement->setObjectName("agreementLabel");
    links->addWidget(agreement);
    links->addSpacerItem(new QSpacerItem(120, 10, QSizePolicy::Minimum, QSizePolicy::Fixed));
    layout->addLayout(links);
    layout->addStretch();

    const int year = VunEngine::CoreEngine::instance()->getServerTime().date().year();
    const QString lang = VunSettings::instance()->getUiLang();
    auto *company = new QLabel(m_downWidget);
    company->setObjectName("companyLabel");
    company->setAlignment(Qt::AlignCenter);
    company->setTextFormat(Qt::PlainText);
    if (lang == QLatin1String("zh") || lang == QLatin1String("zh-tw")) {
        // The notices name the project itself; they are not translated through tr() so that
        // each script shows its own notice whatever the translation files hold.
        company->setText(
            lang == QLatin1String("zh")
                ? QStringLiteral("Pelrow 项目版权所有 2020-%1，保留所有权利").arg(year)
                : QStringLiteral("Pelrow 專案版權所有 2020-%1，保留所有權利").arg(year));
        layout->addWidget(company);
        layout->addSpacing(3);
    } else {
        company->hide();
    }
    auto *english = new QLabel(
        QStringLiteral("Copyright © 2020-%1 The Pelrow Project. All rights reserved.").arg(year),
        m_downWidget);
    english->setObjectName("en_companyLabel");
    english->setAlignment(Qt::AlignCenter);
    english->setTextFormat(Qt::PlainText);
    layout->addWidget(english);
}

void AboutWidget::paintEvent(QPaintEvent *)
{
    SoftwareWindowFrame::paint(this);
}
