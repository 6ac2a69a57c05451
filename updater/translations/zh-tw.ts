<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>DownloadControl</name>
    <message>
        <source>Download file error</source>
        <translation>下載檔案出錯</translation>
    </message>
    <message>
        <source>The download file %1 cannot be written</source>
        <translation>無法寫入下載檔案 %1</translation>
    </message>
</context>
<context>
    <name>DownloadThread</name>
    <message>
        <source>The download url is constantly redirected</source>
        <translation>下載網址不斷被重新導向</translation>
    </message>
    <message>
        <source>The current network is unstable</source>
        <translation>目前網路不穩定</translation>
    </message>
    <message>
        <source>The download file cannot be written</source>
        <translation>無法寫入下載檔案</translation>
    </message>
    <message>
        <source>The server did not answer with the requested range</source>
        <translation>伺服器未依請求的範圍回應</translation>
    </message>
    <message>
        <source>The server sent a range of the wrong length</source>
        <translation>伺服器傳送的範圍長度不正確</translation>
    </message>
</context>
<context>
    <name>UpdateControl</name>
    <message>
        <source>Downloading update config</source>
        <translation>正在下載更新設定</translation>
    </message>
    <message>
        <source>Analyzing update config</source>
        <translation>正在分析更新設定</translation>
    </message>
    <message>
        <source>Downloading new updater</source>
        <translation>正在下載新的更新程式</translation>
    </message>
    <message>
        <source>Analyzing new updater</source>
        <translation>正在分析新的更新程式</translation>
    </message>
    <message>
        <source>The downloaded new updater is damaged</source>
        <translation>下載的新更新程式已損毀</translation>
    </message>
    <message>
        <source>Downloading incremental patch package</source>
        <translation>正在下載增量修補套件</translation>
    </message>
    <message>
        <source>Backup local files</source>
        <translation>正在備份本機檔案</translation>
    </message>
    <message>
        <source>Backup local files faild</source>
        <translation>備份本機檔案失敗</translation>
    </message>
    <message>
        <source>Analyzing incremental patch package</source>
        <translation>正在分析增量修補套件</translation>
    </message>
    <message>
        <source>The downloaded incremental patch package is damaged</source>
        <translation>下載的增量修補套件已損毀</translation>
    </message>
    <message>
        <source>Downloading incremental package</source>
        <translation>正在下載增量套件</translation>
    </message>
    <message>
        <source>Analyzing incremental package</source>
        <translation>正在分析增量套件</translation>
    </message>
    <message>
        <source>The downloaded incremental package is damaged</source>
        <translation>下載的增量套件已損毀</translation>
    </message>
    <message>
        <source>Downloading installer</source>
        <translation>正在下載安裝程式</translation>
    </message>
    <message>
        <source>Analyzing installer</source>
        <translation>正在分析安裝程式</translation>
    </message>
    <message>
        <source>The downloaded installer is damaged</source>
        <translation>下載的安裝程式已損毀</translation>
    </message>
    <message>
        <source>Uncompressing new updater package</source>
        <translation>正在解壓縮新的更新程式套件</translation>
    </message>
    <message>
        <source>The downloaded new updater package uncompress error</source>
        <translation>下載的新更新程式套件解壓縮出錯</translation>
    </message>
    <message>
        <source>Call new updater error</source>
        <translation>啟動新的更新程式出錯</translation>
    </message>
    <message>
        <source>Uncompress new updater package success</source>
        <translation>新的更新程式套件解壓縮成功</translation>
    </message>
    <message>
        <source>Uncompressing incremental patch package</source>
        <translation>正在解壓縮增量修補套件</translation>
    </message>
    <message>
        <source>The downloaded incremental patch package uncompress error</source>
        <translation>下載的增量修補套件解壓縮出錯</translation>
    </message>
    <message>
        <source>Uncompress incremental patch package success</source>
        <translation>增量修補套件解壓縮成功</translation>
    </message>
    <message>
        <source>Uncompressing incremental package</source>
        <translation>正在解壓縮增量套件</translation>
    </message>
    <message>
        <source>The downloaded incremental package uncompress error</source>
        <translation>下載的增量套件解壓縮出錯</translation>
    </message>
    <message>
        <source>Uncompress incremental package success</source>
        <translation>增量套件解壓縮成功</translation>
    </message>
    <message>
        <source>Generating patch</source>
        <translation>正在產生修補程式</translation>
    </message>
    <message>
        <source>Installing incremental patch files</source>
        <translation>正在安裝增量修補檔案</translation>
    </message>
    <message>
        <source>Install incremental patch files error</source>
        <translation>安裝增量修補檔案出錯</translation>
    </message>
    <message>
        <source>Installing incremental files</source>
        <translation>正在安裝增量檔案</translation>
    </message>
    <message>
        <source>Install incremental patch files success</source>
        <translation>增量修補檔案安裝成功</translation>
    </message>
    <message>
        <source>Install incremental files success</source>
        <translation>增量檔案安裝成功</translation>
    </message>
    <message>
        <source>Install incremental files error</source>
        <translation>安裝增量檔案出錯</translation>
    </message>
    <message>
        <source>The download url is invaild</source>
        <translation>下載網址無效</translation>
    </message>
    <message>
        <source>Write file error</source>
        <translation>寫入檔案出錯</translation>
    </message>
    <message>
        <source>The download url is constantly redirected</source>
        <translation>下載網址不斷被重新導向</translation>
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
        <translation>更新過程中發生了一點小意外。</translation>
    </message>
    <message>
        <source>To enjoy the latest version as soon as possible,We recommend download latest version from the official website.</source>
        <translation>為了盡快體驗最新版本，建議您從官方網站下載最新版本。</translation>
    </message>
    <message>
        <source>Whether to download from the official website?</source>
        <translation>是否從官方網站下載？</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Do you want to exit update?</source>
        <translation>確定要結束更新嗎？</translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>The remote server refused the connection (the server is not accepting requests)</source>
        <translation>遠端伺服器拒絕了連線（伺服器不接受請求）</translation>
    </message>
    <message>
        <source>The remote server closed the connection prematurely, before the entire reply was received and processed</source>
        <translation>遠端伺服器在完整接收並處理回應之前過早關閉了連線</translation>
    </message>
    <message>
        <source>The remote host name was not found (invalid hostname)</source>
        <translation>找不到遠端主機名稱（主機名稱無效）</translation>
    </message>
    <message>
        <source>The connection to the remote server timed out</source>
        <translation>連線遠端伺服器逾時</translation>
    </message>
    <message>
        <source>Reply timeout</source>
        <translation>回應逾時</translation>
    </message>
    <message>
        <source>The SSL/TLS handshake failed and the encrypted channel could not be established. The sslErrors() signal should have been emitted.</source>
        <translation>SSL/TLS 交握失敗，無法建立加密通道。應已發出 sslErrors() 訊號。</translation>
    </message>
    <message>
        <source>The connection was broken due to disconnection from the network, however the system has initiated roaming to another access point. The request should be resubmitted and will be processed as soon as the connection is re-established.</source>
        <translation>由於網路中斷，連線已中斷，但系統已開始漫遊至另一個存取點。請重新提交請求，連線恢復後將立即處理。</translation>
    </message>
    <message>
        <source>The connection was broken due to disconnection from the network or failure to start the network.</source>
        <translation>由於網路中斷或網路啟動失敗，連線已中斷。</translation>
    </message>
    <message>
        <source>The background request is not currently allowed due to platform policy.</source>
        <translation>依據平台原則，目前不允許背景請求。</translation>
    </message>
    <message>
        <source>The connection to the proxy server was refused (the proxy server is not accepting requests)</source>
        <translation>Proxy 伺服器拒絕了連線（Proxy 伺服器不接受請求）</translation>
    </message>
    <message>
        <source>The proxy server closed the connection prematurely, before the entire reply was received and processed</source>
        <translation>Proxy 伺服器在完整接收並處理回應之前過早關閉了連線</translation>
    </message>
    <message>
        <source>The proxy host name was not found (invalid proxy hostname)</source>
        <translation>找不到 Proxy 主機名稱（Proxy 主機名稱無效）</translation>
    </message>
    <message>
        <source>The connection to the proxy timed out or the proxy did not reply in time to the request sent</source>
        <translation>連線 Proxy 逾時，或 Proxy 未及時回應所送出的請求</translation>
    </message>
    <message>
        <source>The proxy requires authentication in order to honour the request but did not accept any credentials offered (if any)</source>
        <translation>Proxy 需要驗證身分才能處理請求，但未接受所提供的憑證（如有）</translation>
    </message>
    <message>
        <source>The access to the remote content was denied (similar to HTTP error 401)</source>
        <translation>存取遠端內容遭拒（類似 HTTP 錯誤 401）</translation>
    </message>
    <message>
        <source>The operation requested on the remote content is not permitted</source>
        <translation>不允許對遠端內容執行所請求的操作</translation>
    </message>
    <message>
        <source>The remote content was not found at the server (similar to HTTP error 404)</source>
        <translation>伺服器上找不到遠端內容（類似 HTTP 錯誤 404）</translation>
    </message>
    <message>
        <source>The remote server requires authentication to serve the content but the credentials provided were not accepted (if any)</source>
        <translation>遠端伺服器需要驗證身分才能提供內容，但未接受所提供的憑證（如有）</translation>
    </message>
    <message>
        <source>The request needed to be sent again, but this failed for example because the upload data could not be read a second time.</source>
        <translation>需要重新傳送請求，但傳送失敗，例如無法再次讀取上傳資料。</translation>
    </message>
    <message>
        <source>The request could not be completed due to a conflict with the current state of the resource.</source>
        <translation>由於與資源的目前狀態衝突，無法完成請求。</translation>
    </message>
    <message>
        <source>The requested resource is no longer available at the server.</source>
        <translation>伺服器上已不再提供所請求的資源。</translation>
    </message>
    <message>
        <source>The Network Access API cannot honor the request because the protocol is not known</source>
        <translation>通訊協定不明，網路存取介面無法處理該請求</translation>
    </message>
    <message>
        <source>The requested operation is invalid for this protocol</source>
        <translation>所請求的操作對此通訊協定無效</translation>
    </message>
    <message>
        <source>A breakdown in protocol was detected (parsing error, invalid or unexpected responses, etc.)</source>
        <translation>偵測到通訊協定故障（解析錯誤、無效或非預期的回應等）</translation>
    </message>
    <message>
        <source>The server encountered an unexpected condition which prevented it from fulfilling the request.</source>
        <translation>伺服器遇到非預期的狀況，無法完成請求。</translation>
    </message>
    <message>
        <source>The server does not support the functionality required to fulfill the request.</source>
        <translation>伺服器不支援完成該請求所需的功能。</translation>
    </message>
    <message>
        <source>The server is unable to handle the request at this time.</source>
        <translation>伺服器目前無法處理該請求。</translation>
    </message>
</context>
<context>
    <name>VunMessageBox</name>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開啟</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>捨棄</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>套用</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重設</translation>
    </message>
    <message>
        <source>RestoreDefaults</source>
        <translation>還原預設值</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>說明</translation>
    </message>
    <message>
        <source>SaveAll</source>
        <translation>全部儲存</translation>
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
        <translation>重試</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>忽略</translation>
    </message>
</context>
</TS>
