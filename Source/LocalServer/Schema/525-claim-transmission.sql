-- The response files a claim transmission read (acknowledgements, audit trails, remittances), by
-- the SHA-256 of their bytes: a file fetched a second time is skipped, so an 835 posts once.
-- Stored before the file's reader runs and taken back when it fails, so a file never posts twice;
-- FileKind F acknowledgement, A audit trail, R remittance.
CREATE TABLE ResponseFileHashes (
    FileSHA256 TEXT PRIMARY KEY CHECK (length(FileSHA256) = 64),
    FileName TEXT CHECK (length(FileName) <= 255),
    FileKind TEXT NOT NULL CHECK (FileKind IN ('F', 'A', 'R')),
    ClaimProfileID INTEGER,
    ReadOn DATE NOT NULL
);

-- The demo practice's electronic profile gets what its clearinghouse asks of a claim file, so
-- that the Claims Workshop's run writes one without a validation error (providers by NPI).
UPDATE ClmProfl SET CLAIMPARAMS = CLAIMPARAMS || char(13) || char(10) ||
    'SUBMITTERID=KFP0001' || char(13) || char(10) ||
    'INTERCHANGESENDERID=KFP0001' || char(13) || char(10) ||
    'INTERCHANGERECEIVERID=CLEARHOUSE' || char(13) || char(10) ||
    'APPLICATIONSENDERSCODE=KFP0001' || char(13) || char(10) ||
    'APPLICATIONRECEIVERSCODE=CLEARHOUSE' || char(13) || char(10) ||
    'RECEIVERNAME=Clearing House' || char(13) || char(10) ||
    'RECEIVERID=CH01' || char(13) || char(10) ||
    'EDICONTACTNAME=Billing Office' || char(13) || char(10) ||
    'EDICONTACTPHONE=5555550100' || char(13) || char(10) ||
    'USENPI=O'
WHERE CLAIMPROFILEID = 2 AND CLAIMPARAMS NOT LIKE '%SUBMITTERID=%';
