#pragma once

class TLocalServer;
class TSqlExecutor;

// "ImageRepositorySvc": the folder editor's table "ImageRepositoryFolderEditor" and the read
// tables of folders and pictures, DeleteImages and FolderDelete (FolderGet lists the folders),
// FolderAdd and FolderEdit, AddImages (pictures stored as Windows bitmaps, all or none) and
// AddImage (a row without its picture), GetImageThumbnails (96 pixels, as bitmaps) and
// GetImageFull (the stored picture as base64 text, as the contract answers a string).
// A user reaches the shared folders (UserID 0) and his own only: the tables read no others, a
// folder is saved only as shared or the session user's own and only over one of those, and
// the two deletes need the delete right of "IMGREPFOLDER". A folder goes with its pictures in
// one transaction. Each change raises an "ImageRepositoryEvt" event (FolderModified,
// FolderDeleted, ImageDeleted) to the sessions that may see the folder: every listening
// session for a shared one, the owner's for a private one.
void RegisterImageRepositoryServices(TLocalServer &server);

// The client's SQL on ImgRepF and ImgRepI reaches what the session user may see only: views of
// the shared folders and his own, and of their pictures, on the executor's connection. A
// picture is added or moved only into one of those folders (else the statement fails); the
// tables behind them are not the client's to read or write. Needs KVSESSIONUSERID, which
// PrepareTaskSql registers.
void PrepareImageRepositorySql(TSqlExecutor &executor);
