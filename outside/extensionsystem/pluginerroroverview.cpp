/*
 * Shows the plug-ins that have an error and, for the selected one, its error text. The list is
 * filled once, in the constructor, from the manager's specs.
 */
#include "extensionsystem.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace ExtensionSystem {

PluginErrorOverview::PluginErrorOverview(QWidget *parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
    , m_details(new QPlainTextEdit(this))
{
    setWindowTitle(tr("Plug-in Errors"));
    setObjectName(QStringLiteral("PluginErrorOverview"));
    m_details->setReadOnly(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(tr("The following plug-ins have errors and cannot be loaded:"), this));
    layout->addWidget(m_list);
    layout->addWidget(new QLabel(tr("Details:"), this));
    layout->addWidget(m_details);
    layout->addWidget(buttons);

    const QList<PluginSpec *> specs = PluginManager::plugins();
    for (PluginSpec *spec : specs) {
        if (spec->hasError()) {
            // Both lists grow together, so a row number is also the index into m_failed. The specs
            // still belong to the manager and must outlive the dialog.
            m_failed.append(spec);
            m_list->addItem(spec->name());
        }
    }
    connect(m_list, &QListWidget::currentRowChanged, this, &PluginErrorOverview::showError);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Done after connecting, so that this selection already fills in the details.
    if (!m_failed.isEmpty())
        m_list->setCurrentRow(0);
    resize(520, 360);
}

void PluginErrorOverview::showError(int row)
{
    // The row is -1 when nothing is selected, which clears the text.
    m_details->setPlainText(row >= 0 && row < m_failed.size() ? m_failed.at(row)->errorString()
                                                              : QString());
}

} // namespace ExtensionSystem
