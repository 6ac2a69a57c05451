#pragma once
// The transfer state of a chat file message: a set of flag bits kept in the message's
// extra under "transferState". Callable from any thread.

class FileTransferStatusOp
{
public:
    // `status` with the bits of `flag` merged in.
    static int mergeTransferStatus(int status, int flag);
};
