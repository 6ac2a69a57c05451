<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>DownloadControl</name>
    <message>
        <source>Download file error</source>
        <translation>Error al descargar el archivo</translation>
    </message>
    <message>
        <source>The download file %1 cannot be written</source>
        <translation>No se puede escribir el archivo de descarga %1</translation>
    </message>
</context>
<context>
    <name>DownloadThread</name>
    <message>
        <source>The download url is constantly redirected</source>
        <translation>La dirección de descarga se redirige continuamente</translation>
    </message>
    <message>
        <source>The current network is unstable</source>
        <translation>La red actual es inestable</translation>
    </message>
    <message>
        <source>The download file cannot be written</source>
        <translation>No se puede escribir el archivo de descarga</translation>
    </message>
    <message>
        <source>The server did not answer with the requested range</source>
        <translation>El servidor no respondió con el rango solicitado</translation>
    </message>
    <message>
        <source>The server sent a range of the wrong length</source>
        <translation>El servidor envió un rango de longitud incorrecta</translation>
    </message>
</context>
<context>
    <name>UpdateControl</name>
    <message>
        <source>Downloading update config</source>
        <translation>Descargando la configuración de actualización</translation>
    </message>
    <message>
        <source>Analyzing update config</source>
        <translation>Analizando la configuración de actualización</translation>
    </message>
    <message>
        <source>Downloading new updater</source>
        <translation>Descargando el nuevo actualizador</translation>
    </message>
    <message>
        <source>Analyzing new updater</source>
        <translation>Analizando el nuevo actualizador</translation>
    </message>
    <message>
        <source>The downloaded new updater is damaged</source>
        <translation>El nuevo actualizador descargado está dañado</translation>
    </message>
    <message>
        <source>Downloading incremental patch package</source>
        <translation>Descargando el paquete de parches incremental</translation>
    </message>
    <message>
        <source>Backup local files</source>
        <translation>Haciendo copia de seguridad de los archivos locales</translation>
    </message>
    <message>
        <source>Backup local files faild</source>
        <translation>Error al hacer copia de seguridad de los archivos locales</translation>
    </message>
    <message>
        <source>Analyzing incremental patch package</source>
        <translation>Analizando el paquete de parches incremental</translation>
    </message>
    <message>
        <source>The downloaded incremental patch package is damaged</source>
        <translation>El paquete de parches incremental descargado está dañado</translation>
    </message>
    <message>
        <source>Downloading incremental package</source>
        <translation>Descargando el paquete incremental</translation>
    </message>
    <message>
        <source>Analyzing incremental package</source>
        <translation>Analizando el paquete incremental</translation>
    </message>
    <message>
        <source>The downloaded incremental package is damaged</source>
        <translation>El paquete incremental descargado está dañado</translation>
    </message>
    <message>
        <source>Downloading installer</source>
        <translation>Descargando el instalador</translation>
    </message>
    <message>
        <source>Analyzing installer</source>
        <translation>Analizando el instalador</translation>
    </message>
    <message>
        <source>The downloaded installer is damaged</source>
        <translation>El instalador descargado está dañado</translation>
    </message>
    <message>
        <source>Uncompressing new updater package</source>
        <translation>Descomprimiendo el paquete del nuevo actualizador</translation>
    </message>
    <message>
        <source>The downloaded new updater package uncompress error</source>
        <translation>Error al descomprimir el paquete del nuevo actualizador descargado</translation>
    </message>
    <message>
        <source>Call new updater error</source>
        <translation>Error al iniciar el nuevo actualizador</translation>
    </message>
    <message>
        <source>Uncompress new updater package success</source>
        <translation>El paquete del nuevo actualizador se descomprimió correctamente</translation>
    </message>
    <message>
        <source>Uncompressing incremental patch package</source>
        <translation>Descomprimiendo el paquete de parches incremental</translation>
    </message>
    <message>
        <source>The downloaded incremental patch package uncompress error</source>
        <translation>Error al descomprimir el paquete de parches incremental descargado</translation>
    </message>
    <message>
        <source>Uncompress incremental patch package success</source>
        <translation>El paquete de parches incremental se descomprimió correctamente</translation>
    </message>
    <message>
        <source>Uncompressing incremental package</source>
        <translation>Descomprimiendo el paquete incremental</translation>
    </message>
    <message>
        <source>The downloaded incremental package uncompress error</source>
        <translation>Error al descomprimir el paquete incremental descargado</translation>
    </message>
    <message>
        <source>Uncompress incremental package success</source>
        <translation>El paquete incremental se descomprimió correctamente</translation>
    </message>
    <message>
        <source>Generating patch</source>
        <translation>Generando el parche</translation>
    </message>
    <message>
        <source>Installing incremental patch files</source>
        <translation>Instalando los archivos de parches incrementales</translation>
    </message>
    <message>
        <source>Install incremental patch files error</source>
        <translation>Error al instalar los archivos de parches incrementales</translation>
    </message>
    <message>
        <source>Installing incremental files</source>
        <translation>Instalando los archivos incrementales</translation>
    </message>
    <message>
        <source>Install incremental patch files success</source>
        <translation>Los archivos de parches incrementales se instalaron correctamente</translation>
    </message>
    <message>
        <source>Install incremental files success</source>
        <translation>Los archivos incrementales se instalaron correctamente</translation>
    </message>
    <message>
        <source>Install incremental files error</source>
        <translation>Error al instalar los archivos incrementales</translation>
    </message>
    <message>
        <source>The download url is invaild</source>
        <translation>La dirección de descarga no es válida</translation>
    </message>
    <message>
        <source>Write file error</source>
        <translation>Error al escribir el archivo</translation>
    </message>
    <message>
        <source>The download url is constantly redirected</source>
        <translation>La dirección de descarga se redirige continuamente</translation>
    </message>
</context>
<context>
    <name>UpdateWidget</name>
    <message>
        <source>Update</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>There are some minor accidents about update.</source>
        <translation>Se produjo un pequeño percance durante la actualización.</translation>
    </message>
    <message>
        <source>To enjoy the latest version as soon as possible,We recommend download latest version from the official website.</source>
        <translation>Para disfrutar cuanto antes de la versión más reciente, le recomendamos descargarla desde el sitio web oficial.</translation>
    </message>
    <message>
        <source>Whether to download from the official website?</source>
        <translation>¿Desea descargarla desde el sitio web oficial?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Do you want to exit update?</source>
        <translation>¿Desea salir de la actualización?</translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>The remote server refused the connection (the server is not accepting requests)</source>
        <translation>El servidor remoto rechazó la conexión (el servidor no acepta solicitudes)</translation>
    </message>
    <message>
        <source>The remote server closed the connection prematurely, before the entire reply was received and processed</source>
        <translation>El servidor remoto cerró la conexión antes de tiempo, antes de que se recibiera y procesara toda la respuesta</translation>
    </message>
    <message>
        <source>The remote host name was not found (invalid hostname)</source>
        <translation>No se encontró el nombre del host remoto (nombre de host no válido)</translation>
    </message>
    <message>
        <source>The connection to the remote server timed out</source>
        <translation>Se agotó el tiempo de espera de la conexión con el servidor remoto</translation>
    </message>
    <message>
        <source>Reply timeout</source>
        <translation>Tiempo de espera de la respuesta agotado</translation>
    </message>
    <message>
        <source>The SSL/TLS handshake failed and the encrypted channel could not be established. The sslErrors() signal should have been emitted.</source>
        <translation>Falló el protocolo de enlace SSL/TLS y no se pudo establecer el canal cifrado. Se debería haber emitido la señal sslErrors().</translation>
    </message>
    <message>
        <source>The connection was broken due to disconnection from the network, however the system has initiated roaming to another access point. The request should be resubmitted and will be processed as soon as the connection is re-established.</source>
        <translation>La conexión se interrumpió por una desconexión de la red; sin embargo, el sistema ha iniciado la itinerancia hacia otro punto de acceso. La solicitud debe reenviarse y se procesará en cuanto se restablezca la conexión.</translation>
    </message>
    <message>
        <source>The connection was broken due to disconnection from the network or failure to start the network.</source>
        <translation>La conexión se interrumpió por una desconexión de la red o porque no se pudo iniciar la red.</translation>
    </message>
    <message>
        <source>The background request is not currently allowed due to platform policy.</source>
        <translation>La política de la plataforma no permite actualmente la solicitud en segundo plano.</translation>
    </message>
    <message>
        <source>The connection to the proxy server was refused (the proxy server is not accepting requests)</source>
        <translation>El servidor proxy rechazó la conexión (el servidor proxy no acepta solicitudes)</translation>
    </message>
    <message>
        <source>The proxy server closed the connection prematurely, before the entire reply was received and processed</source>
        <translation>El servidor proxy cerró la conexión antes de tiempo, antes de que se recibiera y procesara toda la respuesta</translation>
    </message>
    <message>
        <source>The proxy host name was not found (invalid proxy hostname)</source>
        <translation>No se encontró el nombre del host proxy (nombre de host proxy no válido)</translation>
    </message>
    <message>
        <source>The connection to the proxy timed out or the proxy did not reply in time to the request sent</source>
        <translation>Se agotó el tiempo de espera de la conexión con el proxy o el proxy no respondió a tiempo a la solicitud enviada</translation>
    </message>
    <message>
        <source>The proxy requires authentication in order to honour the request but did not accept any credentials offered (if any)</source>
        <translation>El proxy requiere autenticación para atender la solicitud, pero no aceptó las credenciales ofrecidas (si las hubo)</translation>
    </message>
    <message>
        <source>The access to the remote content was denied (similar to HTTP error 401)</source>
        <translation>Se denegó el acceso al contenido remoto (similar al error HTTP 401)</translation>
    </message>
    <message>
        <source>The operation requested on the remote content is not permitted</source>
        <translation>No se permite la operación solicitada sobre el contenido remoto</translation>
    </message>
    <message>
        <source>The remote content was not found at the server (similar to HTTP error 404)</source>
        <translation>No se encontró el contenido remoto en el servidor (similar al error HTTP 404)</translation>
    </message>
    <message>
        <source>The remote server requires authentication to serve the content but the credentials provided were not accepted (if any)</source>
        <translation>El servidor remoto requiere autenticación para servir el contenido, pero no aceptó las credenciales proporcionadas (si las hubo)</translation>
    </message>
    <message>
        <source>The request needed to be sent again, but this failed for example because the upload data could not be read a second time.</source>
        <translation>Era necesario volver a enviar la solicitud, pero falló, por ejemplo porque los datos de carga no se pudieron leer por segunda vez.</translation>
    </message>
    <message>
        <source>The request could not be completed due to a conflict with the current state of the resource.</source>
        <translation>No se pudo completar la solicitud debido a un conflicto con el estado actual del recurso.</translation>
    </message>
    <message>
        <source>The requested resource is no longer available at the server.</source>
        <translation>El recurso solicitado ya no está disponible en el servidor.</translation>
    </message>
    <message>
        <source>The Network Access API cannot honor the request because the protocol is not known</source>
        <translation>La API de acceso a la red no puede atender la solicitud porque el protocolo es desconocido</translation>
    </message>
    <message>
        <source>The requested operation is invalid for this protocol</source>
        <translation>La operación solicitada no es válida para este protocolo</translation>
    </message>
    <message>
        <source>A breakdown in protocol was detected (parsing error, invalid or unexpected responses, etc.)</source>
        <translation>Se detectó un fallo de protocolo (error de análisis, respuestas no válidas o inesperadas, etc.)</translation>
    </message>
    <message>
        <source>The server encountered an unexpected condition which prevented it from fulfilling the request.</source>
        <translation>El servidor encontró una condición inesperada que le impidió completar la solicitud.</translation>
    </message>
    <message>
        <source>The server does not support the functionality required to fulfill the request.</source>
        <translation>El servidor no admite la funcionalidad necesaria para completar la solicitud.</translation>
    </message>
    <message>
        <source>The server is unable to handle the request at this time.</source>
        <translation>El servidor no puede atender la solicitud en este momento.</translation>
    </message>
</context>
<context>
    <name>VunMessageBox</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Descartar</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>RestoreDefaults</source>
        <translation>Restaurar valores predeterminados</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>SaveAll</source>
        <translation>Guardar todo</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>YesToAll</source>
        <translation>Sí a todo</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>NoToAll</source>
        <translation>No a todo</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Anular</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Omitir</translation>
    </message>
</context>
</TS>
