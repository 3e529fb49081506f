REM ** DO NOT MODIFY THIS FILE UNLESS YOU READ PAVIX.DOC FIRST !!!  ****
REM ** IF NOT MODIFIED PROPERLY IT WILL BE CORRUPTED FOR USE BY PAVIX 

'******************** CODE MUST BE SAVED AS TEXT ***************************

DECLARE SUB APRINT (NUMROWS%,TEXT$,ROW%,COLUMN%,ATTR%)
'------------------------------------------------------------------------------

REM ---- THIS IS INPUT FIELD, BUTTON, MOUSE SELECT FIELD DATA

SAMPLE.FRM.SETUPDATA:

DATA 2                   :REM NUMBER OF INPUT FIELDS

 REM FIELD DATA =
'TYPE,CODE,ROW,COLUMN,WIDTH,RESTRICT$,GOTO$,HOTCHARPOS,CURPOS,BRACKET
'TYPE = 1-ALPHA/NUM  2-NUM  3-DATE  4-BUTTON  5-MOUSE SELECT
'THE REM-FIELD NAME, FIELD_NAME  MUST PRECEED DATA FOR EACH FIELD.

REM-FIELD NAME, CUSTNAME    
DATA 1,10017,8,24,20,"","N",0,0,0

REM-FIELD NAME, OK          
DATA 4,30007,12,30,6,"","O",3,3,1

'------------------------------------------------------------------------------

SAMPLE.FRM.DISPLAYDATA:
REM ----------- THIS IS THE WINDOW'S PARAMETERS AND DATE FORMAT -----------------

 REM WINDOW / DATE DATA =
'TOP_ROW, LEFT_COLUMN, WIDTH, ROWS, BORDER, DATEFORMAT ( 10 OR 8 )

DATA 6,11,60,15,11,10,9999

'------------------------------------------------------------------------------

REM ------- THIS IS THE WINDOW'S LABELS (TEXT ) PARAMETERS ------

DATA 0
