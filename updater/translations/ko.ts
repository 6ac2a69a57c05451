<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="en">
<context>
    <name>DownloadControl</name>
    <message>
        <source>Download file error</source>
        <translation>파일 다운로드 오류</translation>
    </message>
    <message>
        <source>The download file %1 cannot be written</source>
        <translation>다운로드 파일 %1에 쓸 수 없습니다</translation>
    </message>
</context>
<context>
    <name>DownloadThread</name>
    <message>
        <source>The download url is constantly redirected</source>
        <translation>다운로드 주소가 계속 리디렉션됩니다</translation>
    </message>
    <message>
        <source>The current network is unstable</source>
        <translation>현재 네트워크가 불안정합니다</translation>
    </message>
    <message>
        <source>The download file cannot be written</source>
        <translation>다운로드 파일에 쓸 수 없습니다</translation>
    </message>
    <message>
        <source>The server did not answer with the requested range</source>
        <translation>서버가 요청한 범위로 응답하지 않았습니다</translation>
    </message>
    <message>
        <source>The server sent a range of the wrong length</source>
        <translation>서버가 잘못된 길이의 범위를 보냈습니다</translation>
    </message>
</context>
<context>
    <name>UpdateControl</name>
    <message>
        <source>Downloading update config</source>
        <translation>업데이트 구성을 다운로드하는 중</translation>
    </message>
    <message>
        <source>Analyzing update config</source>
        <translation>업데이트 구성을 분석하는 중</translation>
    </message>
    <message>
        <source>Downloading new updater</source>
        <translation>새 업데이트 프로그램을 다운로드하는 중</translation>
    </message>
    <message>
        <source>Analyzing new updater</source>
        <translation>새 업데이트 프로그램을 분석하는 중</translation>
    </message>
    <message>
        <source>The downloaded new updater is damaged</source>
        <translation>다운로드한 새 업데이트 프로그램이 손상되었습니다</translation>
    </message>
    <message>
        <source>Downloading incremental patch package</source>
        <translation>증분 패치 패키지를 다운로드하는 중</translation>
    </message>
    <message>
        <source>Backup local files</source>
        <translation>로컬 파일을 백업하는 중</translation>
    </message>
    <message>
        <source>Backup local files faild</source>
        <translation>로컬 파일 백업에 실패했습니다</translation>
    </message>
    <message>
        <source>Analyzing incremental patch package</source>
        <translation>증분 패치 패키지를 분석하는 중</translation>
    </message>
    <message>
        <source>The downloaded incremental patch package is damaged</source>
        <translation>다운로드한 증분 패치 패키지가 손상되었습니다</translation>
    </message>
    <message>
        <source>Downloading incremental package</source>
        <translation>증분 패키지를 다운로드하는 중</translation>
    </message>
    <message>
        <source>Analyzing incremental package</source>
        <translation>증분 패키지를 분석하는 중</translation>
    </message>
    <message>
        <source>The downloaded incremental package is damaged</source>
        <translation>다운로드한 증분 패키지가 손상되었습니다</translation>
    </message>
    <message>
        <source>Downloading installer</source>
        <translation>설치 프로그램을 다운로드하는 중</translation>
    </message>
    <message>
        <source>Analyzing installer</source>
        <translation>설치 프로그램을 분석하는 중</translation>
    </message>
    <message>
        <source>The downloaded installer is damaged</source>
        <translation>다운로드한 설치 프로그램이 손상되었습니다</translation>
    </message>
    <message>
        <source>Uncompressing new updater package</source>
        <translation>새 업데이트 프로그램 패키지의 압축을 푸는 중</translation>
    </message>
    <message>
        <source>The downloaded new updater package uncompress error</source>
        <translation>다운로드한 새 업데이트 프로그램 패키지의 압축 해제 오류</translation>
    </message>
    <message>
        <source>Call new updater error</source>
        <translation>새 업데이트 프로그램 실행 오류</translation>
    </message>
    <message>
        <source>Uncompress new updater package success</source>
        <translation>새 업데이트 프로그램 패키지의 압축을 풀었습니다</translation>
    </message>
    <message>
        <source>Uncompressing incremental patch package</source>
        <translation>증분 패치 패키지의 압축을 푸는 중</translation>
    </message>
    <message>
        <source>The downloaded incremental patch package uncompress error</source>
        <translation>다운로드한 증분 패치 패키지의 압축 해제 오류</translation>
    </message>
    <message>
        <source>Uncompress incremental patch package success</source>
        <translation>증분 패치 패키지의 압축을 풀었습니다</translation>
    </message>
    <message>
        <source>Uncompressing incremental package</source>
        <translation>증분 패키지의 압축을 푸는 중</translation>
    </message>
    <message>
        <source>The downloaded incremental package uncompress error</source>
        <translation>다운로드한 증분 패키지의 압축 해제 오류</translation>
    </message>
    <message>
        <source>Uncompress incremental package success</source>
        <translation>증분 패키지의 압축을 풀었습니다</translation>
    </message>
    <message>
        <source>Generating patch</source>
        <translation>패치를 생성하는 중</translation>
    </message>
    <message>
        <source>Installing incremental patch files</source>
        <translation>증분 패치 파일을 설치하는 중</translation>
    </message>
    <message>
        <source>Install incremental patch files error</source>
        <translation>증분 패치 파일 설치 오류</translation>
    </message>
    <message>
        <source>Installing incremental files</source>
        <translation>증분 파일을 설치하는 중</translation>
    </message>
    <message>
        <source>Install incremental patch files success</source>
        <translation>증분 패치 파일을 설치했습니다</translation>
    </message>
    <message>
        <source>Install incremental files success</source>
        <translation>증분 파일을 설치했습니다</translation>
    </message>
    <message>
        <source>Install incremental files error</source>
        <translation>증분 파일 설치 오류</translation>
    </message>
    <message>
        <source>The download url is invaild</source>
        <translation>다운로드 주소가 잘못되었습니다</translation>
    </message>
    <message>
        <source>Write file error</source>
        <translation>파일 쓰기 오류</translation>
    </message>
    <message>
        <source>The download url is constantly redirected</source>
        <translation>다운로드 주소가 계속 리디렉션됩니다</translation>
    </message>
</context>
<context>
    <name>UpdateWidget</name>
    <message>
        <source>Update</source>
        <translation>업데이트</translation>
    </message>
    <message>
        <source>There are some minor accidents about update.</source>
        <translation>업데이트 중에 작은 문제가 발생했습니다.</translation>
    </message>
    <message>
        <source>To enjoy the latest version as soon as possible,We recommend download latest version from the official website.</source>
        <translation>최신 버전을 빨리 사용하시려면 공식 웹사이트에서 최신 버전을 다운로드하시기 바랍니다.</translation>
    </message>
    <message>
        <source>Whether to download from the official website?</source>
        <translation>공식 웹사이트에서 다운로드하시겠습니까?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>경고</translation>
    </message>
    <message>
        <source>Do you want to exit update?</source>
        <translation>업데이트를 종료하시겠습니까?</translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>The remote server refused the connection (the server is not accepting requests)</source>
        <translation>원격 서버가 연결을 거부했습니다(서버가 요청을 받지 않고 있습니다)</translation>
    </message>
    <message>
        <source>The remote server closed the connection prematurely, before the entire reply was received and processed</source>
        <translation>전체 응답을 받아 처리하기 전에 원격 서버가 연결을 너무 일찍 닫았습니다</translation>
    </message>
    <message>
        <source>The remote host name was not found (invalid hostname)</source>
        <translation>원격 호스트 이름을 찾을 수 없습니다(잘못된 호스트 이름)</translation>
    </message>
    <message>
        <source>The connection to the remote server timed out</source>
        <translation>원격 서버 연결 시간이 초과되었습니다</translation>
    </message>
    <message>
        <source>Reply timeout</source>
        <translation>응답 시간 초과</translation>
    </message>
    <message>
        <source>The SSL/TLS handshake failed and the encrypted channel could not be established. The sslErrors() signal should have been emitted.</source>
        <translation>SSL/TLS 핸드셰이크에 실패하여 암호화 채널을 설정할 수 없습니다. sslErrors() 신호가 발생했어야 합니다.</translation>
    </message>
    <message>
        <source>The connection was broken due to disconnection from the network, however the system has initiated roaming to another access point. The request should be resubmitted and will be processed as soon as the connection is re-established.</source>
        <translation>네트워크 연결이 끊겨 연결이 중단되었지만 시스템이 다른 액세스 포인트로 로밍을 시작했습니다. 요청을 다시 보내야 하며 연결이 복구되는 즉시 처리됩니다.</translation>
    </message>
    <message>
        <source>The connection was broken due to disconnection from the network or failure to start the network.</source>
        <translation>네트워크 연결이 끊겼거나 네트워크를 시작하지 못해 연결이 중단되었습니다.</translation>
    </message>
    <message>
        <source>The background request is not currently allowed due to platform policy.</source>
        <translation>플랫폼 정책에 따라 현재 백그라운드 요청이 허용되지 않습니다.</translation>
    </message>
    <message>
        <source>The connection to the proxy server was refused (the proxy server is not accepting requests)</source>
        <translation>프록시 서버가 연결을 거부했습니다(프록시 서버가 요청을 받지 않고 있습니다)</translation>
    </message>
    <message>
        <source>The proxy server closed the connection prematurely, before the entire reply was received and processed</source>
        <translation>전체 응답을 받아 처리하기 전에 프록시 서버가 연결을 너무 일찍 닫았습니다</translation>
    </message>
    <message>
        <source>The proxy host name was not found (invalid proxy hostname)</source>
        <translation>프록시 호스트 이름을 찾을 수 없습니다(잘못된 프록시 호스트 이름)</translation>
    </message>
    <message>
        <source>The connection to the proxy timed out or the proxy did not reply in time to the request sent</source>
        <translation>프록시 연결 시간이 초과되었거나 프록시가 보낸 요청에 제때 응답하지 않았습니다</translation>
    </message>
    <message>
        <source>The proxy requires authentication in order to honour the request but did not accept any credentials offered (if any)</source>
        <translation>프록시가 요청을 처리하려면 인증이 필요하지만 제공된 자격 증명(있는 경우)을 받아들이지 않았습니다</translation>
    </message>
    <message>
        <source>The access to the remote content was denied (similar to HTTP error 401)</source>
        <translation>원격 콘텐츠에 대한 액세스가 거부되었습니다(HTTP 오류 401과 유사)</translation>
    </message>
    <message>
        <source>The operation requested on the remote content is not permitted</source>
        <translation>원격 콘텐츠에 요청한 작업은 허용되지 않습니다</translation>
    </message>
    <message>
        <source>The remote content was not found at the server (similar to HTTP error 404)</source>
        <translation>서버에서 원격 콘텐츠를 찾을 수 없습니다(HTTP 오류 404와 유사)</translation>
    </message>
    <message>
        <source>The remote server requires authentication to serve the content but the credentials provided were not accepted (if any)</source>
        <translation>원격 서버가 콘텐츠를 제공하려면 인증이 필요하지만 제공된 자격 증명(있는 경우)을 받아들이지 않았습니다</translation>
    </message>
    <message>
        <source>The request needed to be sent again, but this failed for example because the upload data could not be read a second time.</source>
        <translation>요청을 다시 보내야 했지만 업로드 데이터를 다시 읽을 수 없는 등의 이유로 실패했습니다.</translation>
    </message>
    <message>
        <source>The request could not be completed due to a conflict with the current state of the resource.</source>
        <translation>리소스의 현재 상태와 충돌하여 요청을 완료할 수 없습니다.</translation>
    </message>
    <message>
        <source>The requested resource is no longer available at the server.</source>
        <translation>요청한 리소스를 서버에서 더 이상 사용할 수 없습니다.</translation>
    </message>
    <message>
        <source>The Network Access API cannot honor the request because the protocol is not known</source>
        <translation>프로토콜을 알 수 없어 네트워크 액세스 API가 요청을 처리할 수 없습니다</translation>
    </message>
    <message>
        <source>The requested operation is invalid for this protocol</source>
        <translation>요청한 작업은 이 프로토콜에서 유효하지 않습니다</translation>
    </message>
    <message>
        <source>A breakdown in protocol was detected (parsing error, invalid or unexpected responses, etc.)</source>
        <translation>프로토콜 오류가 감지되었습니다(구문 분석 오류, 잘못되었거나 예상치 못한 응답 등)</translation>
    </message>
    <message>
        <source>The server encountered an unexpected condition which prevented it from fulfilling the request.</source>
        <translation>서버에 예기치 않은 상황이 발생하여 요청을 처리할 수 없습니다.</translation>
    </message>
    <message>
        <source>The server does not support the functionality required to fulfill the request.</source>
        <translation>서버가 요청을 처리하는 데 필요한 기능을 지원하지 않습니다.</translation>
    </message>
    <message>
        <source>The server is unable to handle the request at this time.</source>
        <translation>서버가 현재 요청을 처리할 수 없습니다.</translation>
    </message>
</context>
<context>
    <name>VunMessageBox</name>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>열기</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>저장</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>버리기</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>적용</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>재설정</translation>
    </message>
    <message>
        <source>RestoreDefaults</source>
        <translation>기본값 복원</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>도움말</translation>
    </message>
    <message>
        <source>SaveAll</source>
        <translation>모두 저장</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>예</translation>
    </message>
    <message>
        <source>YesToAll</source>
        <translation>모두 예</translation>
    </message>
    <message>
        <source>No</source>
        <translation>아니요</translation>
    </message>
    <message>
        <source>NoToAll</source>
        <translation>모두 아니요</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>중단</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>다시 시도</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>무시</translation>
    </message>
</context>
</TS>
