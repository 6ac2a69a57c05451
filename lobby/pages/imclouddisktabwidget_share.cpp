// The cloud-disk page's share flow: a file of a disk page shared into chats.
#include "corekit/filetransferstatusop.h"
#include "corekit/vunutils.h"
#include "imclouddisktabwidget.h"
#include "peopleengine.h"
#include "sharecloudfiledialog.h"
#include "talkengine.h"
#include "thememessagebox.h"
#include "widgetkit/chattextedit.h"
#include "widgetkit/vundialog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <limits>
#include <vector>

using VunEngine::ChatEngine;
using VunEngine::ClusterID;
using VunEngine::ContactsEngine;
using VunEngine::CoreEngine;

namespace {

// Kinds of ClusterID told apart here by their type value: the first is exempt from the mute check,
// the second has to be resolved to a real id before anything is sent to it.
constexpr int kTypePerson = 1;
constexpr int kTypeLookUp = 99;

// "fileSize" in KB, as a number or a numeric string; the body carries bytes. Anything that
// is no unsigned number, or whose bytes do not fit 64 bits, counts as 0.
quint64 fileSizeBytes(const QJsonValue &value)
{
    // The largest KB count that can be multiplied by 1024 without wrapping: 2^54 - 1.
    constexpr quint64 kMaxKb = std::numeric_limits<quint64>::max() / 1024;
    quint64 kb = 0;
    if (value.isDouble()) {
        const double number = value.toDouble();
        // The negated test also turns away NaN. As a double the limit rounds up to 2^54, and 2^54
        // KB would wrap to 0 bytes, hence >= here while the integer check further down uses >.
        if (!(number >= 0) || number >= double(kMaxKb))
            return 0;
        kb = quint64(number);
    } else if (value.isString()) {
        const QString text = value.toString();
        if (text.isEmpty())
            return 0;
        // toULongLong alone would also take a leading plus sign or surrounding blanks, so only
        // plain digits get through.
        for (const QChar c : text) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return 0;
        }
        bool ok = false;
        kb = text.toULongLong(&ok, 10);
        if (!ok || kb > kMaxKb)
            return 0;
    }
    // A value that is neither number nor string arrives here with kb still 0; the string "12"
    // gives 12288.
    return kb * 1024;
}

// Reads a signed 64-bit time from a JSON number or a numeric string; anything else gives 0.
qint64 addTimeOf(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Converting a double outside the range of qint64 is undefined. The bounds lie just inside
        // 2^63, about 9.22e18, and NaN fails both comparisons.
        if (number >= -9.2e18 && number <= 9.2e18)
            return qint64(number);
        return 0;
    }
    bool ok = false;
    const qint64 time = value.toString().toLongLong(&ok);
    return ok ? time : 0;
}

// Everything the messages of one share have in common. It is built once and copied into the late
// callback, so that sending needs no data of the page.
struct CloudShare
{
    bool isImage = false;
    int addTime = 0;
    QString bodyText;
    QString extra;
    QString thumbnail;
};

// Sends to known targets: one message per chat, or one picture message for all.
void sendToTargets(const CloudShare &share, const std::vector<ClusterID> &targets)
{
    ChatEngine *chat = ChatEngine::instance();
    std::vector<ClusterID> images;
    for (const ClusterID &target : targets) {
        if (share.isImage)
            images.push_back(target);
        else
            chat->sendCloudFile(target, share.addTime, share.bodyText, share.extra);
    }
    // With no picture targets, for instance when every id is still unresolved, the engine is not
    // called at all.
    if (!images.empty())
        chat->sendCloudImage(images, share.addTime, share.bodyText, share.extra, share.thumbnail);
}

} // namespace

// Tells whether the current user is muted in a chat. A chat the contacts engine does not know
// counts as not muted, so shareFile keeps it among the recipients.
bool ImCloudDiskTabWidget::isClusterMuted(const ClusterID &id)
{
    if (id.type == kTypePerson)
        return false;
    const auto info = ContactsEngine::instance()->findClusterInfo(id, false);
    if (!info)
        return false;
    return info->isMute(CoreEngine::instance()->getUid());
}

void ImCloudDiskTabWidget::shareFile(QString data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data.toUtf8());
    const QJsonObject description = document.object();
    const QJsonValue shareId = description.value("shareId");
    // Without the share's id the message would point at nothing on the server.
    if (!document.isObject() || !shareId.isString() || shareId.toString().isEmpty()) {
        qWarning() << "cloud share ignored: the description has no share id" << data.left(200);
        return;
    }
    // Name and extension are always joined by the dot: a file without an extension is sent
    // as "notes.", the form the chat messages of shared files carry.
    const QString name = description.value("fileName").toString() + QLatin1Char('.')
        + description.value("fileExtension").toString();

    CloudShare share;
    share.isImage = ChatTextEdit::filterImage(name);
    share.addTime = int(quint32(quint64(addTimeOf(description.value("addtime"))) & 0xffffffffu));
    QJsonObject body;
    body.insert("shareUid", QString::number(CoreEngine::instance()->getUid()));
    body.insert("shareId", shareId.toString());
    if (!share.isImage) {
        body.insert("fileName", name);
        body.insert("fileSize", QString::number(fileSizeBytes(description.value("fileSize"))));
    }
    share.bodyText = QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));

    VunEngine::ChatMsg message;
    int state = message.decodeFromExtra("transferState", 0).toInt() | 0x2000000;
    state = FileTransferStatusOp::mergeTransferStatus(state, 0x40000);
    message.encodeToExtra("transferState", state);
    message.encodeToExtra("localPath", QString());
    if (share.isImage) {
        share.thumbnail = ChatEngine::instance()->cloudImageThumbnail(description);
        message.encodeToExtra("isCloudImage", true);
        message.encodeToExtra("thumbnail", share.thumbnail);
    }
    share.extra = message.extra();

    // The frame lives on the heap under a guard: a window closed while it runs takes the
    // frame with it, and nothing of this page may be touched afterwards.
    QPointer<ImCloudDiskTabWidget> self(this);
    auto *content = new ShareCloudFileDialog;
    QPointer<VunDialog> frame = new VunDialog(content, tr("Share File"), false, true, this);
    connect(content, &ShareCloudFileDialog::clickBtnOk, frame, &QDialog::accept);
    connect(content, &ShareCloudFileDialog::clickBtnCancel, frame, &QDialog::reject);
    const int result = frame->exec();
    if (!self || !frame)
        return;
    QList<ClusterID> ids = content->selectedContacts();
    delete frame.data();
    if (result != QDialog::Accepted)
        return;

    const QString comma = tr("comma");
    QString muted;
    ContactsEngine *contacts = ContactsEngine::instance();
    for (auto it = ids.begin(); it != ids.end();) {
        if (isClusterMuted(*it)) {
            if (const auto info = contacts->findClusterInfo(*it, false))
                muted += info->name() + comma;
            it = ids.erase(it);
        } else {
            ++it;
        }
    }
    muted.remove(QRegularExpression(QString("(%1)$").arg(QRegularExpression::escape(comma))));
    if (!muted.isEmpty()) {
        ThemeMessageBox<1>::warning(this, VunUtils::getMessageBoxTitle(2),
                                    tr("%1 is muted, please unmute retry").arg(muted),
                                    VunMessageBox::Ok, VunMessageBox::NoButton);
        if (!self)
            return;
    }

    std::vector<ClusterID> targets;
    std::vector<ClusterID> unresolved;
    for (const ClusterID &id : qAsConst(ids)) {
        ClusterID target = id;
        if (id.type == kTypeLookUp) {
            const auto info = contacts->findClusterInfoById(id.id);
            if (!info) {
                unresolved.push_back(id);
                continue;
            }
            target = info->id();
        }
        targets.push_back(target);
    }
    sendToTargets(share, targets);

    if (unresolved.empty())
        return;
    QPointer<ImCloudDiskTabWidget> page(this);
    contacts->requestClusterInfos(unresolved, [page, share](const std::vector<ClusterID> &known) {
        // May run on the contacts engine's thread: the page is only looked at, and the chat
        // engine only called, back on the application's thread.
        const std::vector<ClusterID> ids = known;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [page, share, ids] {
                if (!page)
                    return;
                std::vector<ClusterID> targets;
                for (const ClusterID &id : ids) {
                    if (const auto info = ContactsEngine::instance()->findClusterInfoById(id.id))
                        targets.push_back(info->id());
                }
                sendToTargets(share, targets);
            },
            Qt::QueuedConnection);
    });
}
