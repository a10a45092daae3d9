-- The image repository: folders private to one user (UserID) or shared by all (UserID 0) and
-- their pictures, stored as Windows bitmap data. The client's SQL knows them as ImgRepF and
-- ImgRepI, views of the folders the session user may see and of their pictures, which the
-- server makes on the connection that runs it (ImageRepositoryServices.h); these tables
-- themselves it never reaches. A folder's pictures go with it.
CREATE TABLE ImgRepFolders (
    ImgRepFolderID TEXT PRIMARY KEY CHECK (length(ImgRepFolderID) <= 32),
    ImgRepFolderName TEXT NOT NULL DEFAULT '' CHECK (length(ImgRepFolderName) <= 50),
    UserID INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ImgRepFoldersByUser ON ImgRepFolders (UserID);

CREATE TABLE ImgRepImages (
    ImgRepImageID TEXT PRIMARY KEY CHECK (length(ImgRepImageID) <= 32),
    ImgRepFolderID TEXT NOT NULL REFERENCES ImgRepFolders (ImgRepFolderID) ON DELETE CASCADE,
    ImgRepImageName TEXT NOT NULL DEFAULT '' CHECK (length(ImgRepImageName) <= 50),
    ImgRepImage BLOB
);
CREATE INDEX ImgRepImagesByFolder ON ImgRepImages (ImgRepFolderID);

INSERT OR IGNORE INTO SchemaTables (TableName, DataID) VALUES ('ImgRepFolders', 'IMGREPFOLDER');
