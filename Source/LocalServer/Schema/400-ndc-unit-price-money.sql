-- A default NDC's unit price is money, held in ten-thousandths as every amount is; the price as
-- first stored (a binary fraction) stays beside it under another name.
ALTER TABLE PROCNDC RENAME COLUMN NDCUNITPRICE TO NDCUNITPRICEFLOAT;
ALTER TABLE PROCNDC ADD COLUMN NDCUNITPRICE MONEY;
UPDATE PROCNDC SET NDCUNITPRICE = CAST(round(NDCUNITPRICEFLOAT * 10000) AS INTEGER)
WHERE NDCUNITPRICEFLOAT IS NOT NULL;
