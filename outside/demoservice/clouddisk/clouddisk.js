// The demo service's cloud disk: one page for both disks (?type=1 personal, ?type=2 company).
// It reaches the client through the bridge object "myCloudDiskWindow"; the client calls
// refresh() when the page is shown again.
(function () {
  var disks = {
    "1": {
      title: "My CloudDisk",
      files: [
        { id: "101", uid: "10001", name: "Worksheet", ext: "pdf", kb: 1 },
        { id: "102", uid: "10001", name: "Lesson notes", ext: "txt", kb: 1 },
        { id: "103", uid: "10001", name: "Class photo", ext: "png", kb: 1 }
      ]
    },
    "2": {
      title: "Company CloudDisk",
      files: [
        { id: "201", uid: "10000", name: "Staff handbook", ext: "pdf", kb: 1 },
        { id: "202", uid: "10000", name: "Term plan", ext: "txt", kb: 1 }
      ]
    }
  };
  var type = new URLSearchParams(window.location.search).get("type") || "1";
  var disk = disks[type] || disks["1"];
  var bridge = null;

  function fileName(file) {
    return file.ext ? file.name + "." + file.ext : file.name;
  }

  function status(text) {
    document.getElementById("status").textContent = text;
  }

  function button(text, action) {
    var b = document.createElement("button");
    b.textContent = text;
    b.addEventListener("click", function () {
      if (!bridge) {
        status("Open this page in the client to " + text.toLowerCase() + " files.");
        return;
      }
      action();
    });
    return b;
  }

  function render() {
    document.title = disk.title;
    document.getElementById("title").textContent = disk.title;
    var body = document.getElementById("files");
    body.textContent = "";
    disk.files.forEach(function (file) {
      var row = document.createElement("tr");
      var name = document.createElement("td");
      name.textContent = fileName(file);
      var size = document.createElement("td");
      size.className = "size";
      size.textContent = file.kb + " KB";
      var actions = document.createElement("td");
      actions.className = "actions";
      actions.appendChild(button("Download", function () {
        bridge.downloadFile(file.id, "clouddisk/files/" + encodeURIComponent(fileName(file)),
                            fileName(file), "");
      }));
      actions.appendChild(button("Share", function () {
        bridge.shareFile(JSON.stringify({
          shareId: "demo-" + file.id, fileName: file.name, fileExtension: file.ext,
          fileSize: file.kb, addtime: Math.floor(Date.now() / 1000)
        }));
      }));
      actions.appendChild(button("Preview", function () {
        bridge.previewFile(file.id, file.uid, fileName(file));
      }));
      row.appendChild(name);
      row.appendChild(size);
      row.appendChild(actions);
      body.appendChild(row);
    });
    document.getElementById("stamp").textContent = "updated " + new Date().toLocaleTimeString();
  }

  window.refresh = function () {
    render();
  };

  render();
  if (window.qt && window.QWebChannel) {
    new QWebChannel(qt.webChannelTransport, function (channel) {
      bridge = channel.objects.myCloudDiskWindow || null;
      document.documentElement.setAttribute("data-bridge", bridge ? "ready" : "none");
    });
  }
})();
