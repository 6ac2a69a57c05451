#pragma once
// The shared resources of the client (library `resourcepack`): style sheets under ":/qss/"
// (":/qss/global.qss", the application's style sheet; ":/im/qss/settings/" the about and
// check-update windows') and their pictures under ":/im/images/", registered while a
// VunResource lives.
// The launcher keeps one global object for the process's lifetime.

class VunResource
{
public:
    VunResource();
    ~VunResource();

    VunResource(const VunResource &) = delete;
    VunResource &operator=(const VunResource &) = delete;
};
