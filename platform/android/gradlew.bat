@rem Runs the Gradle that gradle\wrapper\gradle-wrapper.properties pins (fetched
@rem once, its SHA-256 checked) on the JDK of JAVA_HOME or the java on the path (JDK 17).
@rem The wrapper's jar is not in the repository yet: README.md says how to make it
@rem with `gradle wrapper`, which also writes Gradle's own scripts over this one.
@echo off
setlocal
set "APP_HOME=%~dp0"
set "JAR=%APP_HOME%gradle\wrapper\gradle-wrapper.jar"
if not exist "%JAR%" (
  echo gradlew: no %JAR% yet; make it once as platform\android\README.md says ^(gradle wrapper^). 1>&2
  exit /b 1
)
set "JAVA_EXE=java.exe"
if defined JAVA_HOME set "JAVA_EXE=%JAVA_HOME%\bin\java.exe"
"%JAVA_EXE%" %JAVA_OPTS% %GRADLE_OPTS% -Dorg.gradle.appname=gradlew -classpath "%JAR%" org.gradle.wrapper.GradleWrapperMain %*
exit /b %ERRORLEVEL%
