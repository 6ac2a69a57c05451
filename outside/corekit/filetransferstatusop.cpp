/*
 * Journals both arguments, then returns their bitwise OR, so 1 and 4 give 5.
 */
#include "corekit/filetransferstatusop.h"

#include "journal.h"

int FileTransferStatusOp::mergeTransferStatus(int status, int flag)
{
    Journal::record("FileTransferStatusOp.mergeTransferStatus", { status, flag });
    return status | flag;
}
