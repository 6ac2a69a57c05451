<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>DownloadControl</name>
    <message>
        <source>Download file error</source>
        <translation>下载文件出错</translation>
    </message>
    <message>
        <source>The download file %1 cannot be written</source>
        <translation>无法写入下载文件 %1</translation>
    </message>
</context>
<context>
    <name>DownloadThread</name>
    <message>
        <source>The download url is constantly redirected</source>
        <translation>下载地址被不断重定向</translation>
    </message>
    <message>
        <source>The current network is unstable</source>
        <translation>当前网络不稳定</translation>
    </message>
    <message>
        <source>The download file cannot be written</source>
        <translation>无法写入下载文件</translation>
    </message>
    <message>
        <source>The server did not answer with the requested range</source>
        <translation>服务器未按请求的范围应答</translation>
    </message>
    <message>
        <source>The server sent a range of the wrong length</source>
        <translation>服务器发送的范围长度不正确</translation>
    </message>
</context>
<context>
    <name>UpdateControl</name>
    <message>
        <source>Downloading update config</source>
        <translation>正在下载更新配置</translation>
    </message>
    <message>
        <source>Analyzing update config</source>
        <translation>正在分析更新配置</translation>
    </message>
    <message>
        <source>Downloading new updater</source>
        <translation>正在下载新的更新程序</translation>
    </message>
    <message>
        <source>Analyzing new updater</source>
        <translation>正在分析新的更新程序</translation>
    </message>
    <message>
        <source>The downloaded new updater is damaged</source>
        <translation>下载的新更新程序已损坏</translation>
    </message>
    <message>
        <source>Downloading incremental patch package</source>
        <translation>正在下载增量补丁包</translation>
    </message>
    <message>
        <source>Backup local files</source>
        <translation>正在备份本地文件</translation>
    </message>
    <message>
        <source>Backup local files faild</source>
        <translation>备份本地文件失败</translation>
    </message>
    <message>
        <source>Analyzing incremental patch package</source>
        <translation>正在分析增量补丁包</translation>
    </message>
    <message>
        <source>The downloaded incremental patch package is damaged</source>
        <translation>下载的增量补丁包已损坏</translation>
    </message>
    <message>
        <source>Downloading incremental package</source>
        <translation>正在下载增量包</translation>
    </message>
    <message>
        <source>Analyzing incremental package</source>
        <translation>正在分析增量包</translation>
    </message>
    <message>
        <source>The downloaded incremental package is damaged</source>
        <translation>下载的增量包已损坏</translation>
    </message>
    <message>
        <source>Downloading installer</source>
        <translation>正在下载安装程序</translation>
    </message>
    <message>
        <source>Analyzing installer</source>
        <translation>正在分析安装程序</translation>
    </message>
    <message>
        <source>The downloaded installer is damaged</source>
        <translation>下载的安装程序已损坏</translation>
    </message>
    <message>
        <source>Uncompressing new updater package</source>
        <translation>正在解压新的更新程序包</translation>
    </message>
    <message>
        <source>The downloaded new updater package uncompress error</source>
        <translation>下载的新更新程序包解压出错</translation>
    </message>
    <message>
        <source>Call new updater error</source>
        <translation>启动新的更新程序出错</translation>
    </message>
    <message>
        <source>Uncompress new updater package success</source>
        <translation>新的更新程序包解压成功</translation>
    </message>
    <message>
        <source>Uncompressing incremental patch package</source>
        <translation>正在解压增量补丁包</translation>
    </message>
    <message>
        <source>The downloaded incremental patch package uncompress error</source>
        <translation>下载的增量补丁包解压出错</translation>
    </message>
    <message>
        <source>Uncompress incremental patch package success</source>
        <translation>增量补丁包解压成功</translation>
    </message>
    <message>
        <source>Uncompressing incremental package</source>
        <translation>正在解压增量包</translation>
    </message>
    <message>
        <source>The downloaded incremental package uncompress error</source>
        <translation>下载的增量包解压出错</translation>
    </message>
    <message>
        <source>Uncompress incremental package success</source>
        <translation>增量包解压成功</translation>
    </message>
    <message>
        <source>Generating patch</source>
        <translation>正在生成补丁</translation>
    </message>
    <message>
        <source>Installing incremental patch files</source>
        <translation>正在安装增量补丁文件</translation>
    </message>
    <message>
        <source>Install incremental patch files error</source>
        <translation>安装增量补丁文件出错</translation>
    </message>
    <message>
        <source>Installing incremental files</source>
        <translation>正在安装增量文件</translation>
    </message>
    <message>
        <source>Install incremental patch files success</source>
        <translation>增量补丁文件安装成功</translation>
    </message>
    <message>
        <source>Install incremental files success</source>
        <translation>增量文件安装成功</translation>
    </message>
    <message>
        <source>Install incremental files error</source>
        <translation>安装增量文件出错</translation>
    </message>
    <message>
        <source>The download url is invaild</source>
        <translation>下载地址无效</translation>
    </message>
    <message>
        <source>Write file error</source>
        <translation>写入文件出错</translation>
    </message>
    <message>
        <source>The download url is constantly redirected</source>
        <translation>下载地址被不断重定向</translation>
    </message>
</context>
<context>
    <name>UpdateWidget</name>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>There are some minor accidents about update.</source>
        <translation>更新过程中出现了一点小意外。</translation>
    </message>
    <message>
        <source>To enjoy the latest version as soon as possible,We recommend download latest version from the official website.</source>
        <translation>为了尽快体验最新版本，建议您从官网下载最新版本。</translation>
    </message>
    <message>
        <source>Whether to download from the official website?</source>
        <translation>是否从官网下载？</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Do you want to exit update?</source>
        <translation>确定要退出更新吗？</translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>The remote server refused the connection (the server is not accepting requests)</source>
        <translation>远程服务器拒绝了连接（服务器不接受请求）</translation>
    </message>
    <message>
        <source>The remote server closed the connection prematurely, before the entire reply was received and processed</source>
        <translation>远程服务器在完整接收并处理应答之前过早关闭了连接</translation>
    </message>
    <message>
        <source>The remote host name was not found (invalid hostname)</source>
        <translation>未找到远程主机名（主机名无效）</translation>
    </message>
    <message>
        <source>The connection to the remote server timed out</source>
        <translation>连接远程服务器超时</translation>
    </message>
    <message>
        <source>Reply timeout</source>
        <translation>应答超时</translation>
    </message>
    <message>
        <source>The SSL/TLS handshake failed and the encrypted channel could not be established. The sslErrors() signal should have been emitted.</source>
        <translation>SSL/TLS 握手失败，无法建立加密通道。应已发出 sslErrors() 信号。</translation>
    </message>
    <message>
        <source>The connection was broken due to disconnection from the network, however the system has initiated roaming to another access point. The request should be resubmitted and will be processed as soon as the connection is re-established.</source>
        <translation>由于网络断开，连接已中断，但系统已开始漫游到另一个接入点。请重新提交请求，连接恢复后将立即处理。</translation>
    </message>
    <message>
        <source>The connection was broken due to disconnection from the network or failure to start the network.</source>
        <translation>由于网络断开或网络启动失败，连接已中断。</translation>
    </message>
    <message>
        <source>The background request is not currently allowed due to platform policy.</source>
        <translation>根据平台策略，当前不允许后台请求。</translation>
    </message>
    <message>
        <source>The connection to the proxy server was refused (the proxy server is not accepting requests)</source>
        <translation>代理服务器拒绝了连接（代理服务器不接受请求）</translation>
    </message>
    <message>
        <source>The proxy server closed the connection prematurely, before the entire reply was received and processed</source>
        <translation>代理服务器在完整接收并处理应答之前过早关闭了连接</translation>
    </message>
    <message>
        <source>The proxy host name was not found (invalid proxy hostname)</source>
        <translation>未找到代理主机名（代理主机名无效）</translation>
    </message>
    <message>
        <source>The connection to the proxy timed out or the proxy did not reply in time to the request sent</source>
        <translation>连接代理超时，或代理未及时应答所发送的请求</translation>
    </message>
    <message>
        <source>The proxy requires authentication in order to honour the request but did not accept any credentials offered (if any)</source>
        <translation>代理需要身份验证才能处理请求，但未接受所提供的凭据（如有）</translation>
    </message>
    <message>
        <source>The access to the remote content was denied (similar to HTTP error 401)</source>
        <translation>访问远程内容被拒绝（类似于 HTTP 错误 401）</translation>
    </message>
    <message>
        <source>The operation requested on the remote content is not permitted</source>
        <translation>不允许对远程内容执行所请求的操作</translation>
    </message>
    <message>
        <source>The remote content was not found at the server (similar to HTTP error 404)</source>
        <translation>服务器上未找到远程内容（类似于 HTTP 错误 404）</translation>
    </message>
    <message>
        <source>The remote server requires authentication to serve the content but the credentials provided were not accepted (if any)</source>
        <translation>远程服务器需要身份验证才能提供内容，但未接受所提供的凭据（如有）</translation>
    </message>
    <message>
        <source>The request needed to be sent again, but this failed for example because the upload data could not be read a second time.</source>
        <translation>需要重新发送请求，但发送失败，例如无法再次读取上传数据。</translation>
    </message>
    <message>
        <source>The request could not be completed due to a conflict with the current state of the resource.</source>
        <translation>由于与资源的当前状态冲突，无法完成请求。</translation>
    </message>
    <message>
        <source>The requested resource is no longer available at the server.</source>
        <translation>服务器上已不再提供所请求的资源。</translation>
    </message>
    <message>
        <source>The Network Access API cannot honor the request because the protocol is not known</source>
        <translation>协议未知，网络访问接口无法处理该请求</translation>
    </message>
    <message>
        <source>The requested operation is invalid for this protocol</source>
        <translation>所请求的操作对此协议无效</translation>
    </message>
    <message>
        <source>A breakdown in protocol was detected (parsing error, invalid or unexpected responses, etc.)</source>
        <translation>检测到协议故障（解析错误、无效或意外的响应等）</translation>
    </message>
    <message>
        <source>The server encountered an unexpected condition which prevented it from fulfilling the request.</source>
        <translation>服务器遇到意外情况，无法完成请求。</translation>
    </message>
    <message>
        <source>The server does not support the functionality required to fulfill the request.</source>
        <translation>服务器不支持完成该请求所需的功能。</translation>
    </message>
    <message>
        <source>The server is unable to handle the request at this time.</source>
        <translation>服务器当前无法处理该请求。</translation>
    </message>
</context>
<context>
    <name>VunMessageBox</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>RestoreDefaults</source>
        <translation>恢复默认值</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>SaveAll</source>
        <translation>全部保存</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>YesToAll</source>
        <translation>全部是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>NoToAll</source>
        <translation>全部否</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>中止</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>忽略</translation>
    </message>
</context>
</TS>
