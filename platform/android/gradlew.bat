@rem Runs the Gradle that gradle\wrapper\gradle-wrapper.properties pins, on the
@rem JDK of JAVA_HOME or the java on the path (JDK 17). With the wrapper's jar
@rem present the jar does the work; without it gradle\wrapper\install-distribution.ps1
@rem downloads the distribution once, checks its SHA-256 and unpacks it.
@echo off
setlocal
set "APP_HOME=%~dp0"
set "JAR=%APP_HOME%gradle\wrapper\gradle-wrapper.jar"

rem Checked outside parenthesised blocks: a JAVA_HOME such as "C:\Program Files (x86)\..." would end them.
set "JAVA_EXE=java.exe"
if not defined JAVA_HOME goto javaOnPath
set "JAVA_EXE=%JAVA_HOME%\bin\java.exe"
if exist "%JAVA_EXE%" goto javaFound
echo gradlew: JAVA_HOME is %JAVA_HOME%, but %JAVA_EXE% is not there; point JAVA_HOME at a JDK 17 1>&2
exit /b 1
:javaOnPath
where java.exe >nul 2>nul
if not errorlevel 1 goto javaFound
echo gradlew: no java on the path and no JAVA_HOME; install a JDK 17 1>&2
exit /b 1
:javaFound

if not exist "%JAR%" goto withoutJar
"%JAVA_EXE%" %JAVA_OPTS% %GRADLE_OPTS% -Dorg.gradle.appname=gradlew -classpath "%JAR%" org.gradle.wrapper.GradleWrapperMain %*
exit /b %ERRORLEVEL%

:withoutJar
set "GRADLE_DIST="
for /f "usebackq delims=" %%G in (`powershell -NoProfile -ExecutionPolicy Bypass -File "%APP_HOME%gradle\wrapper\install-distribution.ps1" "%APP_HOME%."`) do set "GRADLE_DIST=%%G"
if not defined GRADLE_DIST exit /b 1
if not exist "%GRADLE_DIST%\bin\gradle.bat" exit /b 1
call "%GRADLE_DIST%\bin\gradle.bat" %*
exit /b %ERRORLEVEL%
