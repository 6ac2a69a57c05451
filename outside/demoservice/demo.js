// Connects a page of the offline demo service to the client. The body's "data-bridge"
// attribute names the object the client registers for the page's window; the client offers
// it only to pages of its own service address. Elsewhere (another origin, an ordinary
// browser) there is no bridge and the page's buttons stay disabled.
//
// Buttons call the bridge through attributes: data-call="closeWindow", or
// data-call="openUrl" data-arg="<address relative to the page>".
(function () {
  'use strict';

  var bridge = null;

  function settle(found) {
    bridge = found;
    document.documentElement.setAttribute('data-bridge-state', found ? 'connected' : 'none');
    var state = document.getElementById('bridgeState');
    if (state) {
      state.textContent = found ? 'Connected to the client.'
                                : 'Not connected to the client: the buttons do nothing here.';
    }
    var buttons = document.querySelectorAll('[data-call]');
    for (var i = 0; i < buttons.length; ++i)
      buttons[i].disabled = !found;
  }

  document.addEventListener('click', function (event) {
    var button = event.target.closest('[data-call]');
    if (!button || !bridge)
      return;
    var call = button.getAttribute('data-call');
    if (call === 'closeWindow')
      bridge.closeWindow();
    else if (call === 'openUrl')
      bridge.openUrl(new URL(button.getAttribute('data-arg'), location.href).href);
  });

  var name = document.body.getAttribute('data-bridge');
  if (!name || typeof QWebChannel === 'undefined' || typeof qt === 'undefined'
      || !qt.webChannelTransport) {
    settle(null);
    return;
  }
  new QWebChannel(qt.webChannelTransport, function (channel) {
    settle(channel.objects[name] || null);
  });
})();
