// The demo's homework pages, calling the client's bridge "myHomework" as the service's
// pages do. The client answers through window.vunClientAPI.callback(key[, json]); each
// call names its own key.
//
// List page (data-page="list"): upload images, view them, open a homework in the sub-page
// window, and count the reload notices a sub page sends.
// Sub page (data-page="sub"): attach images (listed, as on the list page), tell the list
// pages to reload, close the window.
(function () {
  'use strict';

  var hw = null;
  var images = [];
  var reloads = 0;
  var page = document.body.getAttribute('data-page');

  function $(id) { return document.getElementById(id); }

  function say(text) {
    $('status').textContent = text;
    var line = document.createElement('li');
    line.textContent = new Date().toLocaleTimeString() + '  ' + text;
    $('log').insertBefore(line, $('log').firstChild);
  }

  function showImages() {
    var list = $('images');
    if (!list)
      return;
    list.textContent = '';
    images.forEach(function (record) {
      var item = document.createElement('li');
      item.textContent = record.src + '  (' + record.path + ')';
      list.appendChild(item);
    });
    // The sub page lists what it attached but has no viewer button.
    if ($('view'))
      $('view').disabled = !hw || images.length === 0;
  }

  window.vunClientAPI = {
    callback: function (key, json) {
      var value = json === undefined ? null : JSON.parse(json);
      if (key === 'reload') {
        ++reloads;
        $('reloads').textContent = String(reloads);
        say('The list was reloaded by a sub page (' + reloads + ').');
      } else if (key === 'upload') {
        images = images.concat(value.list);
        showImages();
        say('Uploaded ' + value.list.length + ' image(s).');
      } else if (key === 'view') {
        images = value.list;
        showImages();
        say('The viewer closed with ' + value.list.length + ' image(s).');
      } else {
        say('Answer for ' + key + '.');
      }
    }
  };

  function connected(bridge) {
    hw = bridge;
    document.documentElement.setAttribute('data-bridge-state', hw ? 'connected' : 'none');
    var buttons = document.querySelectorAll('button');
    for (var i = 0; i < buttons.length; ++i)
      buttons[i].disabled = !hw;
    if (!hw) {
      say('Not connected to the client: the buttons do nothing here.');
      return;
    }
    if (page === 'list')
      hw.setReloadMainWidgetCbKey('reload');
    showImages();
    say('Connected to the client.');
  }

  document.addEventListener('click', function (event) {
    var button = event.target.closest('button');
    if (!button || !hw)
      return;
    switch (button.id) {
    case 'upload':
      say('Choosing images...');
      hw.imgsUpload(JSON.stringify({ max: 9 }), 'upload');
      break;
    case 'view':
      hw.imgsView(JSON.stringify({ index: 0, actions: ['edit'], list: images }), 'view');
      break;
    case 'open':
      hw.openSubWidget(new URL('sub/index.html?homeworkId=34', location.href).href, '600*420');
      break;
    case 'submit':
      hw.reloadMainWidget();
      hw.closeWidget();
      say('Submitted: the list pages reload, this window closes.');
      break;
    case 'close':
      hw.closeWidget();
      break;
    }
  });

  if (typeof QWebChannel === 'undefined' || typeof qt === 'undefined' || !qt.webChannelTransport) {
    connected(null);
    return;
  }
  new QWebChannel(qt.webChannelTransport, function (channel) {
    connected(channel.objects.myHomework || null);
  });
})();
