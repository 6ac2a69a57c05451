<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>DownloadControl</name>
    <message>
        <source>Download file error</source>
        <translation>ファイルのダウンロードエラー</translation>
    </message>
    <message>
        <source>The download file %1 cannot be written</source>
        <translation>ダウンロードファイル %1 に書き込めません</translation>
    </message>
</context>
<context>
    <name>DownloadThread</name>
    <message>
        <source>The download url is constantly redirected</source>
        <translation>ダウンロード URL のリダイレクトが繰り返されています</translation>
    </message>
    <message>
        <source>The current network is unstable</source>
        <translation>現在のネットワークは不安定です</translation>
    </message>
    <message>
        <source>The download file cannot be written</source>
        <translation>ダウンロードファイルに書き込めません</translation>
    </message>
    <message>
        <source>The server did not answer with the requested range</source>
        <translation>サーバーが要求した範囲で応答しませんでした</translation>
    </message>
    <message>
        <source>The server sent a range of the wrong length</source>
        <translation>サーバーが誤った長さの範囲を送信しました</translation>
    </message>
</context>
<context>
    <name>UpdateControl</name>
    <message>
        <source>Downloading update config</source>
        <translation>アップデート設定をダウンロードしています</translation>
    </message>
    <message>
        <source>Analyzing update config</source>
        <translation>アップデート設定を解析しています</translation>
    </message>
    <message>
        <source>Downloading new updater</source>
        <translation>新しいアップデーターをダウンロードしています</translation>
    </message>
    <message>
        <source>Analyzing new updater</source>
        <translation>新しいアップデーターを解析しています</translation>
    </message>
    <message>
        <source>The downloaded new updater is damaged</source>
        <translation>ダウンロードした新しいアップデーターは破損しています</translation>
    </message>
    <message>
        <source>Downloading incremental patch package</source>
        <translation>差分パッチパッケージをダウンロードしています</translation>
    </message>
    <message>
        <source>Backup local files</source>
        <translation>ローカルファイルをバックアップしています</translation>
    </message>
    <message>
        <source>Backup local files faild</source>
        <translation>ローカルファイルのバックアップに失敗しました</translation>
    </message>
    <message>
        <source>Analyzing incremental patch package</source>
        <translation>差分パッチパッケージを解析しています</translation>
    </message>
    <message>
        <source>The downloaded incremental patch package is damaged</source>
        <translation>ダウンロードした差分パッチパッケージは破損しています</translation>
    </message>
    <message>
        <source>Downloading incremental package</source>
        <translation>差分パッケージをダウンロードしています</translation>
    </message>
    <message>
        <source>Analyzing incremental package</source>
        <translation>差分パッケージを解析しています</translation>
    </message>
    <message>
        <source>The downloaded incremental package is damaged</source>
        <translation>ダウンロードした差分パッケージは破損しています</translation>
    </message>
    <message>
        <source>Downloading installer</source>
        <translation>インストーラーをダウンロードしています</translation>
    </message>
    <message>
        <source>Analyzing installer</source>
        <translation>インストーラーを解析しています</translation>
    </message>
    <message>
        <source>The downloaded installer is damaged</source>
        <translation>ダウンロードしたインストーラーは破損しています</translation>
    </message>
    <message>
        <source>Uncompressing new updater package</source>
        <translation>新しいアップデーターのパッケージを展開しています</translation>
    </message>
    <message>
        <source>The downloaded new updater package uncompress error</source>
        <translation>ダウンロードした新しいアップデーターのパッケージを展開できません</translation>
    </message>
    <message>
        <source>Call new updater error</source>
        <translation>新しいアップデーターを起動できません</translation>
    </message>
    <message>
        <source>Uncompress new updater package success</source>
        <translation>新しいアップデーターのパッケージを展開しました</translation>
    </message>
    <message>
        <source>Uncompressing incremental patch package</source>
        <translation>差分パッチパッケージを展開しています</translation>
    </message>
    <message>
        <source>The downloaded incremental patch package uncompress error</source>
        <translation>ダウンロードした差分パッチパッケージを展開できません</translation>
    </message>
    <message>
        <source>Uncompress incremental patch package success</source>
        <translation>差分パッチパッケージを展開しました</translation>
    </message>
    <message>
        <source>Uncompressing incremental package</source>
        <translation>差分パッケージを展開しています</translation>
    </message>
    <message>
        <source>The downloaded incremental package uncompress error</source>
        <translation>ダウンロードした差分パッケージを展開できません</translation>
    </message>
    <message>
        <source>Uncompress incremental package success</source>
        <translation>差分パッケージを展開しました</translation>
    </message>
    <message>
        <source>Generating patch</source>
        <translation>パッチを生成しています</translation>
    </message>
    <message>
        <source>Installing incremental patch files</source>
        <translation>差分パッチファイルをインストールしています</translation>
    </message>
    <message>
        <source>Install incremental patch files error</source>
        <translation>差分パッチファイルのインストールに失敗しました</translation>
    </message>
    <message>
        <source>Installing incremental files</source>
        <translation>差分ファイルをインストールしています</translation>
    </message>
    <message>
        <source>Install incremental patch files success</source>
        <translation>差分パッチファイルをインストールしました</translation>
    </message>
    <message>
        <source>Install incremental files success</source>
        <translation>差分ファイルをインストールしました</translation>
    </message>
    <message>
        <source>Install incremental files error</source>
        <translation>差分ファイルのインストールに失敗しました</translation>
    </message>
    <message>
        <source>The download url is invaild</source>
        <translation>ダウンロード URL が無効です</translation>
    </message>
    <message>
        <source>Write file error</source>
        <translation>ファイルの書き込みエラー</translation>
    </message>
    <message>
        <source>The download url is constantly redirected</source>
        <translation>ダウンロード URL のリダイレクトが繰り返されています</translation>
    </message>
</context>
<context>
    <name>UpdateWidget</name>
    <message>
        <source>Update</source>
        <translation>アップデート</translation>
    </message>
    <message>
        <source>There are some minor accidents about update.</source>
        <translation>アップデート中にちょっとした問題が発生しました。</translation>
    </message>
    <message>
        <source>To enjoy the latest version as soon as possible,We recommend download latest version from the official website.</source>
        <translation>最新バージョンをすぐにお使いいただくため、公式サイトから最新バージョンをダウンロードすることをお勧めします。</translation>
    </message>
    <message>
        <source>Whether to download from the official website?</source>
        <translation>公式サイトからダウンロードしますか？</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Do you want to exit update?</source>
        <translation>アップデートを終了しますか？</translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>The remote server refused the connection (the server is not accepting requests)</source>
        <translation>リモートサーバーが接続を拒否しました（サーバーが要求を受け付けていません）</translation>
    </message>
    <message>
        <source>The remote server closed the connection prematurely, before the entire reply was received and processed</source>
        <translation>応答全体を受信して処理する前に、リモートサーバーが接続を切断しました</translation>
    </message>
    <message>
        <source>The remote host name was not found (invalid hostname)</source>
        <translation>リモートホスト名が見つかりません（無効なホスト名）</translation>
    </message>
    <message>
        <source>The connection to the remote server timed out</source>
        <translation>リモートサーバーへの接続がタイムアウトしました</translation>
    </message>
    <message>
        <source>Reply timeout</source>
        <translation>応答がタイムアウトしました</translation>
    </message>
    <message>
        <source>The SSL/TLS handshake failed and the encrypted channel could not be established. The sslErrors() signal should have been emitted.</source>
        <translation>SSL/TLS ハンドシェイクに失敗し、暗号化された通信路を確立できませんでした。sslErrors() シグナルが送出されているはずです。</translation>
    </message>
    <message>
        <source>The connection was broken due to disconnection from the network, however the system has initiated roaming to another access point. The request should be resubmitted and will be processed as soon as the connection is re-established.</source>
        <translation>ネットワークから切断されたため接続が切れましたが、システムは別のアクセスポイントへのローミングを開始しました。要求を再送信してください。接続が回復しだい処理されます。</translation>
    </message>
    <message>
        <source>The connection was broken due to disconnection from the network or failure to start the network.</source>
        <translation>ネットワークからの切断、またはネットワークの開始に失敗したため、接続が切れました。</translation>
    </message>
    <message>
        <source>The background request is not currently allowed due to platform policy.</source>
        <translation>プラットフォームのポリシーにより、現在バックグラウンド要求は許可されていません。</translation>
    </message>
    <message>
        <source>The connection to the proxy server was refused (the proxy server is not accepting requests)</source>
        <translation>プロキシサーバーが接続を拒否しました（プロキシサーバーが要求を受け付けていません）</translation>
    </message>
    <message>
        <source>The proxy server closed the connection prematurely, before the entire reply was received and processed</source>
        <translation>応答全体を受信して処理する前に、プロキシサーバーが接続を切断しました</translation>
    </message>
    <message>
        <source>The proxy host name was not found (invalid proxy hostname)</source>
        <translation>プロキシのホスト名が見つかりません（無効なプロキシホスト名）</translation>
    </message>
    <message>
        <source>The connection to the proxy timed out or the proxy did not reply in time to the request sent</source>
        <translation>プロキシへの接続がタイムアウトしたか、送信した要求にプロキシが時間内に応答しませんでした</translation>
    </message>
    <message>
        <source>The proxy requires authentication in order to honour the request but did not accept any credentials offered (if any)</source>
        <translation>プロキシは要求の処理に認証を必要としますが、提示された資格情報（ある場合）を受け付けませんでした</translation>
    </message>
    <message>
        <source>The access to the remote content was denied (similar to HTTP error 401)</source>
        <translation>リモートコンテンツへのアクセスが拒否されました（HTTP エラー 401 に相当）</translation>
    </message>
    <message>
        <source>The operation requested on the remote content is not permitted</source>
        <translation>リモートコンテンツに対して要求された操作は許可されていません</translation>
    </message>
    <message>
        <source>The remote content was not found at the server (similar to HTTP error 404)</source>
        <translation>サーバー上にリモートコンテンツが見つかりません（HTTP エラー 404 に相当）</translation>
    </message>
    <message>
        <source>The remote server requires authentication to serve the content but the credentials provided were not accepted (if any)</source>
        <translation>リモートサーバーはコンテンツの提供に認証を必要としますが、提示された資格情報（ある場合）を受け付けませんでした</translation>
    </message>
    <message>
        <source>The request needed to be sent again, but this failed for example because the upload data could not be read a second time.</source>
        <translation>要求を再送信する必要がありましたが、アップロードデータを再度読み取れなかったなどの理由で失敗しました。</translation>
    </message>
    <message>
        <source>The request could not be completed due to a conflict with the current state of the resource.</source>
        <translation>リソースの現在の状態と競合しているため、要求を完了できませんでした。</translation>
    </message>
    <message>
        <source>The requested resource is no longer available at the server.</source>
        <translation>要求されたリソースはサーバー上でもう利用できません。</translation>
    </message>
    <message>
        <source>The Network Access API cannot honor the request because the protocol is not known</source>
        <translation>プロトコルが不明なため、ネットワークアクセス API は要求を処理できません</translation>
    </message>
    <message>
        <source>The requested operation is invalid for this protocol</source>
        <translation>要求された操作はこのプロトコルでは無効です</translation>
    </message>
    <message>
        <source>A breakdown in protocol was detected (parsing error, invalid or unexpected responses, etc.)</source>
        <translation>プロトコルの障害が検出されました（解析エラー、無効または予期しない応答など）</translation>
    </message>
    <message>
        <source>The server encountered an unexpected condition which prevented it from fulfilling the request.</source>
        <translation>サーバーで予期しない状況が発生したため、要求を処理できませんでした。</translation>
    </message>
    <message>
        <source>The server does not support the functionality required to fulfill the request.</source>
        <translation>サーバーは要求の処理に必要な機能をサポートしていません。</translation>
    </message>
    <message>
        <source>The server is unable to handle the request at this time.</source>
        <translation>サーバーは現在、要求を処理できません。</translation>
    </message>
</context>
<context>
    <name>VunMessageBox</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>破棄</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>リセット</translation>
    </message>
    <message>
        <source>RestoreDefaults</source>
        <translation>既定値に戻す</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>SaveAll</source>
        <translation>すべて保存</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>はい</translation>
    </message>
    <message>
        <source>YesToAll</source>
        <translation>すべてはい</translation>
    </message>
    <message>
        <source>No</source>
        <translation>いいえ</translation>
    </message>
    <message>
        <source>NoToAll</source>
        <translation>すべていいえ</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>中止</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>再試行</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>無視</translation>
    </message>
</context>
</TS>
