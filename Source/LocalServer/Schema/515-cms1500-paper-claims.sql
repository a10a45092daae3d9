-- The demo practice prints its commercial payer's claims on CMS-1500 stock: a paper profile for
-- the form with every parameter of the form written out, taken by Prairie Mutual Health.
INSERT INTO ClmProfl (CLAIMPROFILEID, CLAIMPROFILENAME, FORMATTYPE, PAPERBASED,
                      CLAIMPROFILEINTERFACE, CLAIMPARAMS, CLAIMPROFILETEST, CLAIMPROFILEINACTIVE,
                      TOTALSUBMISSIONNUMBER, DAYSUBMISSIONNUMBER, DAYSUBMISSIONSEED,
                      SUBMISSIONDAYDATE, RETRIEVEAUDITTRAILS, RETRIEVEREMITS,
                      PROVIDERNUMBERTYPEID) VALUES
    (4, 'CMS-1500 Paper Claims', 'P', 'T', 'CMS-1500',
     'ALLUPPERCASE=F' || char(13) || char(10) || 'BOX11NONEWHENBLANK=T' || char(13) || char(10) ||
     'XOFFSET=0' || char(13) || char(10) || 'YOFFSET=0' || char(13) || char(10) ||
     'ADDRX=3.75' || char(13) || char(10) || 'SHOWAMOUNTSONCONT=F' || char(13) || char(10) ||
     'ADDRESSIN32=A' || char(13) || char(10) || 'NAMEIN33=B' || char(13) || char(10) ||
     'PRINTINDNPI33A=F' || char(13) || char(10) || 'PRINTLEGACYPROVNUMS=F' || char(13) ||
     char(10) || 'KYMEDICAID=F' || char(13) || char(10) || 'NDCCOLUMND=F',
     'F', 'F', 0, 0, 1, 46020, 'F', 'F', 1);

UPDATE InsComp SET PAPERCLAIMPROFILEID = 4 WHERE INSURANCEID = 3;
